// Build tool: a program's desktop icon, cut from a snapshot of its own
// picture (the headless runner's NAME.raw) and enlarged pixel for pixel to
// the sizes of the hicolor icon theme.
//   make_icons SNAPSHOT.raw X Y SIDE OUT_DIR NAME
//       the square of SIDE picture pixels at (X, Y), as OUT_DIR/NxN/apps/NAME.png
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/png_image.h"

namespace {

constexpr int width = 320, height = 200, colours = 256;
constexpr int sizes[] = {16, 32, 48, 64, 128, 192, 256, 512};

int fail(const std::string& why) {
    std::fprintf(stderr, "make_icons: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: make_icons SNAPSHOT.raw X Y SIDE OUT_DIR NAME\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> raw{std::istreambuf_iterator<char>(in), {}};
    if (raw.size() != width * height + colours * 3)
        return fail(std::string(argv[1]) + ": not a snapshot of 64 768 bytes");
    const int x0 = std::stoi(argv[2]), y0 = std::stoi(argv[3]), side = std::stoi(argv[4]);
    if (x0 < 0 || y0 < 0 || side < 1 || x0 + side > width || y0 + side > height)
        return fail("the square lies outside the picture");
    // The colour table holds the 6-bit values of the VGA-era palette.
    std::vector<uint32_t> rgb(colours);
    for (int c = 0; c < colours; ++c) {
        uint32_t value = 0;
        for (int k = 0; k < 3; ++k) value = value << 8 | (raw[width * height + c * 3 + k] * 255 + 31) / 63;
        rgb[c] = value;
    }
    for (const int size : sizes) {
        std::vector<uint32_t> pixels(size * size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                pixels[y * size + x] = rgb[raw[(y0 + y * side / size) * width + x0 + x * side / size]];
        const std::filesystem::path dir =
            std::filesystem::path(argv[5]) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::filesystem::create_directories(dir);
        const std::vector<uint8_t> png = platform::encodeRgbPng(size, size, pixels);
        std::ofstream out(dir / (std::string(argv[6]) + ".png"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (!out) return fail("cannot write " + (dir / argv[6]).string() + ".png");
    }
    return 0;
}
