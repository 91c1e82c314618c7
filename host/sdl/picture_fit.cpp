// The picture's place in the window and the spread of its pixels.
#include "host/sdl/picture_fit.h"

#include <algorithm>
#include <cstdint>

#include "platform/machine.h"

namespace host {

namespace {

// The largest rectangle of the aspect aspectWidth : aspectHeight in the window.
Placement largestOfAspect(int windowWidth, int windowHeight, int aspectWidth, int aspectHeight) {
    int width, height;
    if (int64_t(windowWidth) * aspectHeight <= int64_t(windowHeight) * aspectWidth) {
        width = windowWidth;
        height = std::max(1, int(int64_t(windowWidth) * aspectHeight / aspectWidth));
    } else {
        height = windowHeight;
        width = std::max(1, int(int64_t(windowHeight) * aspectWidth / aspectHeight));
    }
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

}  // namespace

Placement fitPicture(int windowWidth, int windowHeight, PictureView view) {
    if (view == PictureView::periodAspect)
        return largestOfAspect(windowWidth, windowHeight, displayWidth, displayHeight);
    int scale = std::min(windowWidth / platform::screenWidth, windowHeight / platform::screenHeight);
    if (scale < 1) return largestOfAspect(windowWidth, windowHeight, platform::screenWidth, platform::screenHeight);
    int width = scale * platform::screenWidth, height = scale * platform::screenHeight;
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

std::vector<Tap> spreadAxis(int source, int target) {
    std::vector<Tap> taps(target);
    for (int i = 0; i < target; ++i) {
        // Window pixel i spans [i, i + 1) × source / target picture pixels;
        // measured in 1 / target of a picture pixel it is [left, right).
        const int64_t left = int64_t(i) * source, right = left + source;
        const int from = int(left / target);
        const int64_t edge = int64_t(from + 1) * target;  // where picture pixel `from` ends
        int weight = 0;
        if (right > edge && from + 1 < source)
            weight = std::min<int>(255, int(((right - edge) * 256 + source / 2) / source));
        taps[i] = {from, weight};
    }
    return taps;
}

}  // namespace host
