// Reads text in mason's narrow font off a raw snapshot (host/headless/snapshot.h):
// LENGTH cells of 6 × 9 from the pixel (X, Y) rightwards, as
// testing_support::narrowCells reads them.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/narrow_cells.h"

int main(int argc, char** argv) {
    using mason::narrowHeight, mason::narrowWidth;
    if (argc != 5) {
        std::fprintf(stderr, "usage: narrow_text SNAPSHOT.raw X Y LENGTH\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int left = std::atoi(argv[2]), top = std::atoi(argv[3]), length = std::atoi(argv[4]);
    const int width = platform::screenWidth, height = platform::screenHeight;
    if (raw.size() < size_t(width) * height || left < 0 || top < 0 || length < 0 || top + narrowHeight > height ||
        left + narrowWidth * length > width) {
        std::fprintf(stderr, "narrow_text: %s: not a snapshot, or the cells lie off the screen\n", argv[1]);
        return 2;
    }
    std::printf("%s\n", testing_support::narrowCells(raw.data(), left, top, length).c_str());
    return 0;
}
