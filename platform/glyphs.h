// The 8 × 8 glyphs of the PC character set, generated at build time from the
// IBM PC font: one byte per pixel row, top row first, bit 7 the left pixel.
#pragma once

#include <cstdint>

namespace platform {

extern const uint8_t cp437Glyphs[256][8];

}  // namespace platform
