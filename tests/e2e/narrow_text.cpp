// Reads text in mason's narrow font off a raw snapshot (host/headless/snapshot.h):
// LENGTH cells of 6 × 9 from the pixel (X, Y) rightwards, matched against the
// narrow glyphs with every pixel that is not the cell's paper taken as ink. A
// cell's paper is the colour of its bottom right pixel, which no printable
// glyph sets, so an inverted cell (the text cursor) reads as well. A cell no
// glyph matches reads as "?".
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mason/narrow_glyphs.h"
#include "platform/machine.h"

int main(int argc, char** argv) {
    using mason::narrowHeight, mason::narrowWidth;
    if (argc != 5) {
        std::fprintf(stderr, "usage: narrow_text SNAPSHOT.raw X Y LENGTH\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<unsigned char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int left = std::atoi(argv[2]), top = std::atoi(argv[3]), length = std::atoi(argv[4]);
    const int width = platform::screenWidth, height = platform::screenHeight;
    if (raw.size() < size_t(width) * height || left < 0 || top < 0 || length < 0 || top + narrowHeight > height ||
        left + narrowWidth * length > width) {
        std::fprintf(stderr, "narrow_text: %s: not a snapshot, or the cells lie off the screen\n", argv[1]);
        return 2;
    }
    const auto pixel = [&](int x, int y) { return raw[size_t(y) * width + x]; };
    std::string text;
    for (int c = 0; c < length; ++c) {
        const int x0 = left + narrowWidth * c;
        const unsigned char paper = pixel(x0 + narrowWidth - 1, top + narrowHeight - 1);
        uint8_t cell[narrowHeight];
        for (int y = 0; y < narrowHeight; ++y) {
            cell[y] = 0;
            for (int x = 0; x < narrowWidth; ++x)
                if (pixel(x0 + x, top + y) != paper) cell[y] |= uint8_t(0x80 >> x);
        }
        char found = '?';
        for (int g = 126; g >= 32; --g)  // printable ASCII, the blank last so that it wins over look-alikes
            if (std::equal(cell, cell + narrowHeight, mason::narrowGlyphs[g])) found = char(g);
        text += found;
    }
    std::printf("%s\n", text.c_str());
    return 0;
}
