// Where a point of a window (or a page's canvas) falls on the 320 × 200
// picture shown in it: the pointer's events reach the machine in picture
// coordinates, whatever the window's size and the picture's place in it.
#pragma once

namespace host {

// The picture's rectangle in the window, in the window's pixels (as the host
// draws it: see fitPicture).
struct PictureArea {
    int x, y, width, height;  // width, height > 0
};

struct PicturePoint {
    int x, y;     // 0..319, 0..199: the picture pixel under the point, or the nearest one
    bool inside;  // the point lies on the picture, not in the bars around it
};

// windowX, windowY: the point in window pixels, fractions allowed (the centre
// of window pixel (i, j) is i + 0.5, j + 0.5). A point in the bars beside the
// picture gets the nearest picture pixel and inside = false.
PicturePoint picturePointAt(const PictureArea& shown, double windowX, double windowY);

}  // namespace host
