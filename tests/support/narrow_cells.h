// Text in mason's narrow font read back off a picture: `length` cells of
// 6 × 9 from the pixel (left, top) rightwards, each matched against the
// narrow glyphs with every pixel that is not the cell's paper taken as ink. A
// cell's paper is the colour of its bottom right pixel, which no printable
// glyph sets, so an inverted cell (the text cursor) reads as well. A cell no
// printable glyph matches reads as "?". The cells must lie on the picture.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "mason/script/narrow_glyphs.h"
#include "platform/machine.h"

namespace testing_support {

inline std::string narrowCells(const uint8_t* picture, int left, int top, int length) {
    using mason::narrowHeight, mason::narrowWidth;
    const auto pixel = [&](int x, int y) { return picture[size_t(y) * platform::screenWidth + size_t(x)]; };
    std::string text;
    for (int c = 0; c < length; ++c) {
        const int x0 = left + narrowWidth * c;
        const uint8_t paper = pixel(x0 + narrowWidth - 1, top + narrowHeight - 1);
        uint8_t cell[narrowHeight] = {};
        for (int y = 0; y < narrowHeight; ++y)
            for (int x = 0; x < narrowWidth; ++x)
                if (pixel(x0 + x, top + y) != paper) cell[y] |= uint8_t(0x80 >> x);
        char found = '?';
        for (int g = 126; g >= 32; --g)  // printable ASCII, the blank last so that it wins over look-alikes
            if (std::equal(cell, cell + narrowHeight, mason::narrowGlyphs[g])) found = char(g);
        text += found;
    }
    return text;
}

}  // namespace testing_support
