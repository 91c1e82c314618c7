// Where the 320 × 200 picture stands in a window and how its pixels are spread
// over the window's: at the 4 : 3 aspect of the period display, or as squares of
// whole window pixels.
#pragma once

#include <vector>

namespace host {

enum class PictureView {
    periodAspect,  // 4 : 3, the picture's rows 1.2 times as tall as its columns are wide
    squarePixels,  // each picture pixel a square of whole window pixels
};

// The period display shows the picture as 320 × 240 units.
inline constexpr int displayWidth = 320;
inline constexpr int displayHeight = 240;

struct Placement {
    int x, y, width, height;  // in the window's pixels
};

// Centred in a window of the given size (both > 0): the largest 4 : 3 rectangle,
// or the largest whole-number multiple of 320 × 200 (the largest 16 : 10
// rectangle when even one is too big).
Placement fitPicture(int windowWidth, int windowHeight, PictureView view);

// One window pixel along an axis: the picture pixel it shows and how much of
// the next one is mixed in, in 256ths.
struct Tap {
    int source;
    int nextWeight;  // 0 (the window pixel lies inside one picture pixel) .. 255
};

// The window pixels for `source` picture pixels spread over `target` window
// pixels. Each window pixel shows the picture pixels under it in proportion to
// how much of it each covers: every picture pixel covers target / source window
// pixels, and only a window pixel across the edge of two picture pixels mixes
// them (at most one at each edge when target >= source; none when target is a
// multiple of source). It is what copying the picture by a large whole number
// and bringing that to the target size with linear filtering tends to, without
// the large copy. Below one window pixel a picture pixel, a window pixel shows
// the first two picture pixels under it.
std::vector<Tap> spreadAxis(int source, int target);

}  // namespace host
