// Text in the narrow font, drawn straight into the picture in two of its
// colours: the machine's 40 × 25 text grid is left alone.
#pragma once

#include <cstdint>
#include <string_view>

#include "mason/script/narrow_glyphs.h"
#include "platform/machine.h"

namespace mason {

inline constexpr int narrowColumns = platform::screenWidth / narrowWidth;  // 53
inline constexpr int narrowRows = platform::screenHeight / narrowHeight;   // 22
static_assert(narrowColumns >= 53 && narrowRows >= 21, "53 columns, twenty lines and a status line");

// The glyph of `code` with its top left pixel at (x, y): set pixels `ink`,
// the others `paper`. Pixels off the picture are left out.
void drawNarrowGlyph(platform::Machine& m, int x, int y, uint8_t code, uint8_t ink, uint8_t paper);

// The bytes of `text` one cell after another from (x, y), as drawNarrowGlyph.
void drawNarrowText(platform::Machine& m, int x, int y, std::string_view text, uint8_t ink, uint8_t paper);

}  // namespace mason
