// PNG files in memory, encoded and decoded in one place on libpng. A library
// of its own (png_image), so that the machine itself does not link libpng.
//
// Decoding is bounded: the caller sees the header before any row is decoded
// and may refuse it there, libpng refuses pictures wider or taller than
// maxPngSide, and no chunk may make it hold more than maxPngChunkBytes.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

inline constexpr uint32_t maxPngSide = 16384;
inline constexpr size_t maxPngChunkBytes = 1u << 20;

struct PngColour {
    uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const PngColour&, const PngColour&) = default;
};

// A file that is not a PNG libpng can read, or a refusal of the caller's.
// The message does not name the file.
struct PngError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Encodes 0xRRGGBB pixels, row by row, each drawn as a scale × scale square.
std::vector<uint8_t> encodeRgbPng(int width, int height, std::span<const uint32_t> pixels, int scale = 1);

// Encodes palette indices, row by row, with the colour map `palette` (1 to 256 entries).
std::vector<uint8_t> encodeIndexedPng(int width, int height, std::span<const uint8_t> indices,
                                      std::span<const PngColour> palette);

struct PngHeader {
    uint32_t width = 0, height = 0;
    bool indexed = false;    // a palette image
    int paletteEntries = 0;  // the entries its colour map holds (fewer than 256 when an editor dropped some)
};

enum class PngPixels {
    colours,           // red, green, blue for every pixel, whatever the file's kind
    indicesWhereHeld,  // a palette image's own indices; colours for any other image
};

struct PngImage {
    PngHeader header;
    std::vector<PngColour> palette;  // a palette image's colour map, as the file holds it
    bool asIndices = false;          // pixels are indices (else red, green, blue)
    std::vector<uint8_t> pixels;
};

// Decodes `file`. `checkHeader` runs before any row is decoded and refuses
// by throwing (a PngError or any other exception); transparency is dropped.
PngImage decodePng(std::span<const uint8_t> file, PngPixels want,
                   const std::function<void(const PngHeader&)>& checkHeader = {});

}  // namespace platform
