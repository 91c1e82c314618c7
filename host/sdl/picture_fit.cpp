// The picture's place in the window.
#include "host/sdl/picture_fit.h"

#include <algorithm>

namespace host {

Placement fitPicture(int windowWidth, int windowHeight) {
    int scale = std::min(windowWidth / displayWidth, windowHeight / displayHeight);
    int width, height;
    if (scale >= 1) {
        width = scale * displayWidth;
        height = scale * displayHeight;
    } else if (windowWidth * displayHeight <= windowHeight * displayWidth) {
        // Smaller than one unit a pixel: as large as fits, still 4 : 3.
        width = windowWidth;
        height = std::max(1, windowWidth * displayHeight / displayWidth);
    } else {
        height = windowHeight;
        width = std::max(1, windowHeight * displayWidth / displayHeight);
    }
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

}  // namespace host
