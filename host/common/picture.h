// The picture as a person sees it: colour numbers through the colour table,
// 6-bit components shown as 8-bit ones. Shared by the window, the page, the
// snapshots and the tools that draw pictures.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/machine.h"

namespace host {

// 0..63 to 0..255, rounded: 63 is full intensity.
constexpr uint8_t eightBit(uint8_t component) { return uint8_t((component * 255 + 31) / 63); }

// The colour table as 0xRRGGBB words.
inline std::array<uint32_t, 256> rgbWords(const platform::Machine& m) {
    std::array<uint32_t, 256> table;
    for (int i = 0; i < 256; ++i) {
        platform::PaletteEntry e = m.colourTable().entry(i);
        table[i] = uint32_t(eightBit(e.red)) << 16 | uint32_t(eightBit(e.green)) << 8 | eightBit(e.blue);
    }
    return table;
}

// Writes the 320 × 200 picture as 0xRRGGBB words, row by row.
inline void pictureToRgb(const platform::Machine& m, uint32_t* out) {
    const std::array<uint32_t, 256> table = rgbWords(m);
    const platform::IndexedScreen& picture = m.picture();
    for (int p = 0; p < platform::screenWidth * platform::screenHeight; ++p) out[p] = table[picture[p]];
}

// Writes the picture as 4 bytes a pixel, red, green, blue and an opaque alpha
// (a browser's image data), row by row.
inline void pictureToRgba(const platform::Machine& m, uint8_t* out) {
    std::array<std::array<uint8_t, 4>, 256> table;
    for (int i = 0; i < 256; ++i) {
        platform::PaletteEntry e = m.colourTable().entry(i);
        table[i] = {eightBit(e.red), eightBit(e.green), eightBit(e.blue), 0xFF};
    }
    const platform::IndexedScreen& picture = m.picture();
    for (int p = 0; p < platform::screenWidth * platform::screenHeight; ++p)
        std::memcpy(out + 4 * p, &table[picture[p]], 4);
}

}  // namespace host
