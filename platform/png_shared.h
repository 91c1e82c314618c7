// What both codecs behind png_image.h share (libpng natively, the page's
// JavaScript codec in the web build): the checks of a file's framing made
// before it is handed on, so that a file is refused the same way whichever
// library decodes it, and the rows an RGB picture is encoded from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// The big-endian word at `at` (four bytes must be there).
uint32_t pngWordAt(std::span<const uint8_t> bytes, size_t at);

// Throws PngError when a chunk claims more bytes than the file holds: a
// decoder makes room for a chunk as long as it claims before reading it.
void checkPngChunkLengths(std::span<const uint8_t> file);

// Throws PngError when the header claims more than maxPngSide on a side;
// files too short to hold a header are left to the decoder to refuse.
void checkPngPictureSize(std::span<const uint8_t> file);

// The red, green, blue bytes of 0xRRGGBB `pixels`, each drawn as a
// scale × scale square; throws PngError when there is no such picture.
std::vector<uint8_t> scaledRgbRows(int width, int height, std::span<const uint32_t> pixels, int scale);

}  // namespace platform
