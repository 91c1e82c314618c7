// Where the 320 × 200 picture stands in a window: at the 4 : 3 aspect of the
// period display, scaled by a whole number whenever the window is big enough.
#pragma once

namespace host {

// The picture is shown as 320 × 240 display units (its rows are 1.2 units tall).
inline constexpr int displayWidth = 320;
inline constexpr int displayHeight = 240;

struct Placement {
    int x, y, width, height;  // in the window's pixels
};

// Centred in a window of the given size (both > 0).
Placement fitPicture(int windowWidth, int windowHeight);

}  // namespace host
