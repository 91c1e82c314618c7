// The inverse of the picture's scaling: window pixels to picture pixels.
#include "host/common/picture_point.h"

#include <cmath>

#include "platform/machine.h"

namespace host {

namespace {

// Along one axis: the picture pixel under `at`, the bars clamped to the edge
// (and a point that is no number to the first pixel).
int pixelAlong(double at, int start, int length, int pixels, bool& inside) {
    const double scaled = std::floor((at - start) * pixels / length);
    if (scaled >= 0 && scaled < pixels) return int(scaled);
    inside = false;
    return scaled >= pixels ? pixels - 1 : 0;
}

}  // namespace

PicturePoint picturePointAt(const PictureArea& shown, double windowX, double windowY) {
    PicturePoint point{0, 0, true};
    point.x = pixelAlong(windowX, shown.x, shown.width, platform::screenWidth, point.inside);
    point.y = pixelAlong(windowY, shown.y, shown.height, platform::screenHeight, point.inside);
    return point;
}

}  // namespace host
