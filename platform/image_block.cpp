// Image blocks: capturing screen rectangles into tables of 16-bit words and
// pasting them back with one of the five combining verbs.
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "platform/machine.h"

namespace platform {

// A block's bytes are its table's bytes in memory order, and the files that
// store the tables hold little-endian words.
static_assert(std::endian::native == std::endian::little, "image blocks need a little-endian host");

namespace {

constexpr size_t headerBytes = 4;  // width in bits, height in rows
constexpr int bitsPerPixel = 8;

size_t bytesFrom(size_t tableWords, size_t startWord) {
    return startWord < tableWords ? (tableWords - startWord) * sizeof(int16_t) : 0;
}

template <class Combine>
void pasteRows(uint8_t* screenAt, const uint8_t* pixels, size_t width, size_t height, Combine combine) {
    for (size_t row = 0; row < height; ++row, screenAt += screenWidth, pixels += width)
        for (size_t i = 0; i < width; ++i) screenAt[i] = combine(screenAt[i], pixels[i]);
}

}  // namespace

void Machine::captureBlock(int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::span<int16_t> table, size_t startWord) {
    const int left = std::min(x1, x2) + graphics.originX, top = std::min(y1, y2) + graphics.originY;
    const size_t width = size_t(std::abs(x2 - x1)) + 1, height = size_t(std::abs(y2 - y1)) + 1;
    // Only rectangles on the screen can be captured: nothing is read outside it.
    if (left < 0 || top < 0 || left + int(width) > screenWidth || top + int(height) > screenHeight)
        fail(msg::illegalFunctionCall);
    if (bytesFrom(table.size(), startWord) < headerBytes + width * height) fail(msg::illegalFunctionCall);

    uint8_t* block = reinterpret_cast<uint8_t*>(table.data() + startWord);
    const uint16_t widthBits = uint16_t(width * bitsPerPixel);
    block[0] = uint8_t(widthBits), block[1] = uint8_t(widthBits >> 8);
    block[2] = uint8_t(height), block[3] = uint8_t(height >> 8);
    uint8_t* pixels = block + headerBytes;
    for (size_t row = 0; row < height; ++row, pixels += width)
        std::memcpy(pixels, &screen[(top + row) * screenWidth + left], width);

    graphics.lastX = int16_t(x2 + graphics.originX);
    graphics.lastY = int16_t(y2 + graphics.originY);
}

bool Machine::blockFits(int16_t x, int16_t y, std::span<const int16_t> table, size_t startWord) const {
    // The table may come from a file: its header is checked against the table
    // before a single pixel byte is read.
    const size_t available = bytesFrom(table.size(), startWord);
    if (available < headerBytes) return false;
    const uint8_t* block = reinterpret_cast<const uint8_t*>(table.data() + startWord);
    const size_t width = size_t(block[0] | block[1] << 8) / bitsPerPixel;
    const size_t height = size_t(block[2] | block[3] << 8);
    if (available - headerBytes < width * height) return false;

    // The far corner is worked out in unsigned 16 bits: a block placed left of
    // or above the screen wraps to a far corner beyond it, and so does a block
    // of width or height 0 at column or row 0 (its far corner would be -1).
    // Any other empty block is placed by the same rule and draws nothing.
    const uint16_t screenX = uint16_t(x + graphics.originX), screenY = uint16_t(y + graphics.originY);
    const int64_t farX = int64_t(screenX) + int64_t(width) - 1, farY = int64_t(screenY) + int64_t(height) - 1;
    if (farX < 0 || farX > 0xFFFF || farY < 0 || farY > 0xFFFF) return false;
    return farX >= graphics.left && farX <= graphics.right && farY >= graphics.top && farY <= graphics.bottom;
}

void Machine::pasteBlock(int16_t x, int16_t y, std::span<const int16_t> table, size_t startWord, int verb) {
    if (verb < pasteOr || verb > pasteXor || !blockFits(x, y, table, startWord)) fail(msg::illegalFunctionCall);
    const uint8_t* block = reinterpret_cast<const uint8_t*>(table.data() + startWord);
    const size_t width = size_t(block[0] | block[1] << 8) / bitsPerPixel;
    const size_t height = size_t(block[2] | block[3] << 8);
    const uint16_t screenX = uint16_t(x + graphics.originX), screenY = uint16_t(y + graphics.originY);
    graphics.lastX = int16_t(screenX);
    graphics.lastY = int16_t(screenY);
    if (width == 0 || height == 0) return;

    uint8_t* screenAt = &screen[screenY * screenWidth + screenX];
    const uint8_t* pixels = block + headerBytes;
    switch (verb) {
        case pastePset:
            // One library copy per row: GCC turns a memcpy of a bounded size
            // into rep movs, which is twice as slow on rows this short.
            for (size_t row = 0; row < height; ++row, screenAt += screenWidth, pixels += width)
                std::copy_n(pixels, width, screenAt);
            break;
        case pasteOr:
            pasteRows(screenAt, pixels, width, height, [](uint8_t s, uint8_t b) { return uint8_t(s | b); });
            break;
        case pasteAnd:
            pasteRows(screenAt, pixels, width, height, [](uint8_t s, uint8_t b) { return uint8_t(s & b); });
            break;
        case pastePreset:
            pasteRows(screenAt, pixels, width, height, [](uint8_t, uint8_t b) { return uint8_t(~b); });
            break;
        case pasteXor:
            pasteRows(screenAt, pixels, width, height, [](uint8_t s, uint8_t b) { return uint8_t(s ^ b); });
            break;
    }
    pictureChanged = true;
}

}  // namespace platform
