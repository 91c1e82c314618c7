// The PC character set in a small fixed font, 4 × 6, generated at build time
// (as the 8 × 8 glyphs are): one byte per pixel row, top row first, bit 7 the
// left pixel. The map writes the actors' numbers in it, two digits to a cell.
#pragma once

#include <cstdint>

namespace mason {

inline constexpr int smallWidth = 4, smallHeight = 6;

extern const uint8_t smallGlyphs[256][smallHeight];

// The codes the font has no glyph for, blank in the table, as a text of numbers.
extern const char smallGlyphsMissing[];

}  // namespace mason
