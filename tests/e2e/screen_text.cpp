// Reads text off a raw snapshot (host/headless/snapshot.h): the characters of
// text row ROW, from column COLUMN for LENGTH cells of 8 × 8 (rows and columns
// counted from 1, as the machine's text cursor counts them), matched against
// the PC glyphs with every pixel that is not colour 0 taken as ink. A blank
// cell reads as a blank, a cell no glyph matches as "?".
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/glyphs.h"
#include "platform/machine.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: screen_text SNAPSHOT.raw ROW COLUMN LENGTH\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<unsigned char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int row = std::atoi(argv[2]), column = std::atoi(argv[3]), length = std::atoi(argv[4]);
    const int width = platform::screenWidth, height = platform::screenHeight;
    if (raw.size() < size_t(width) * height || row < 1 || column < 1 || length < 0 || 8 * row > height ||
        8 * (column - 1 + length) > width) {
        std::fprintf(stderr, "screen_text: %s: not a snapshot, or the cells lie off the screen\n", argv[1]);
        return 2;
    }
    std::string text;
    for (int c = column; c < column + length; ++c) {
        unsigned char cell[8];
        for (int y = 0; y < 8; ++y) {
            cell[y] = 0;
            for (int x = 0; x < 8; ++x)
                if (raw[size_t(8 * (row - 1) + y) * width + 8 * (c - 1) + x] != 0) cell[y] |= uint8_t(0x80 >> x);
        }
        char found = '?';
        for (int g = 126; g >= 32; --g)  // printable ASCII, the blank last so that it wins over look-alikes
            if (std::equal(cell, cell + 8, platform::cp437Glyphs[g])) found = char(g);
        text += found;
    }
    std::printf("%s\n", text.c_str());
    return 0;
}
