// The PC character set in a narrower fixed font, 6 × 9, generated at build
// time (as the 8 × 8 glyphs are): one byte per pixel row, top row first, bit 7
// the left pixel. The script editor writes in it, 53 columns across.
#pragma once

#include <cstdint>

namespace mason {

inline constexpr int narrowWidth = 6, narrowHeight = 9;

extern const uint8_t narrowGlyphs[256][narrowHeight];

// The codes the font has no glyph for, blank in the table, as a text of
// numbers ("" when it has them all: misc-fixed 6 × 9 covers the whole set).
extern const char narrowGlyphsMissing[];

}  // namespace mason
