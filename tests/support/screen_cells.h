// Text in the machine's 8 × 8 glyphs read back off a picture: `length` cells
// of text row `row` from column `column` (both counted from 1, as the text
// cursor counts them), each matched against the PC glyphs with every pixel
// that is not colour 0 taken as ink. A blank cell reads as a blank, a cell no
// printable glyph matches (a tile, a picture) as "?". The cells must lie on
// the picture.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/glyphs.h"
#include "platform/machine.h"

namespace testing_support {

inline std::string screenCells(const uint8_t* picture, int row, int column, int length) {
    std::string text;
    for (int c = column; c < column + length; ++c) {
        uint8_t cell[8];
        for (int y = 0; y < 8; ++y) {
            cell[y] = 0;
            for (int x = 0; x < 8; ++x)
                if (picture[size_t(8 * (row - 1) + y) * platform::screenWidth + size_t(8 * (c - 1) + x)] != 0)
                    cell[y] |= uint8_t(0x80 >> x);
        }
        char found = '?';
        for (int g = 126; g >= 32; --g)  // printable ASCII, the blank last so that it wins over look-alikes
            if (std::equal(cell, cell + 8, platform::cp437Glyphs[g])) found = char(g);
        text += found;
    }
    return text;
}

}  // namespace testing_support
