// Reads text off a raw snapshot (host/headless/snapshot.h): the characters of
// text row ROW, from column COLUMN for LENGTH cells of 8 × 8, as
// testing_support::screenCells reads them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/screen_cells.h"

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
    const std::string text = testing_support::screenCells(raw.data(), row, column, length);
    std::printf("%s\n", text.c_str());
    return 0;
}
