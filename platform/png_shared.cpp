/*
 * Inspects the raw bytes of a PNG without decoding them, and lays out the rows of an RGB picture.
 * Both checks read their numbers through pngWordAt and either throw PngError or return quietly. A
 * quiet return does not mean the file is complete, since a missing end chunk or header is left to
 * the decoder.
 */
#include "platform/png_shared.h"

#include <cstring>
#include <string>

#include "platform/png_image.h"

namespace platform {

uint32_t pngWordAt(std::span<const uint8_t> bytes, size_t at) {
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

void checkPngChunkLengths(std::span<const uint8_t> file) {
    constexpr size_t framing = 12;  // length, type, checksum
    // `at` must not pass the end or the subtraction wraps, so the caller has to ensure 8 bytes
    // first.
    for (size_t at = 8; file.size() - at >= framing;) {
        const uint32_t length = pngWordAt(file, at);
        if (length > file.size() - at - framing)
            throw PngError("a chunk claims " + std::to_string(length) + " bytes, more than the file holds");
        if (std::memcmp(&file[at + 4], "IEND", 4) == 0) return;
        at += framing + length;
    }
}

// libpng's own refusal of such a header says only "Invalid IHDR data".
void checkPngPictureSize(std::span<const uint8_t> file) {
    // Signature 8, length 4, type 4, width 4 and height 4 make 24.
    if (file.size() < 24 || std::memcmp(&file[12], "IHDR", 4) != 0) return;
    const uint32_t width = pngWordAt(file, 16), height = pngWordAt(file, 20);
    if (width > maxPngSide || height > maxPngSide)
        throw PngError("the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels, more than " + std::to_string(maxPngSide) + " on a side");
}

std::vector<uint8_t> scaledRgbRows(int width, int height, std::span<const uint32_t> pixels, int scale) {
    if (width < 1 || height < 1 || scale < 1 || pixels.size() != size_t(width) * size_t(height))
        throw PngError("no picture to encode");
    const size_t outWidth = size_t(width) * scale, outHeight = size_t(height) * scale;
    std::vector<uint8_t> bytes(outWidth * outHeight * 3);
    for (size_t y = 0; y < outHeight; ++y)
        for (size_t x = 0; x < outWidth; ++x) {
            // With scale 3 and width 4, output pixel x = 7, y = 4 comes from index 1 * 4 + 2 = 6.
            const uint32_t p = pixels[(y / scale) * width + x / scale];
            uint8_t* out = &bytes[(y * outWidth + x) * 3];
            out[0] = uint8_t(p >> 16);
            out[1] = uint8_t(p >> 8);
            out[2] = uint8_t(p);
        }
    return bytes;
}

}  // namespace platform
