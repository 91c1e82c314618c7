/*
 * Draws text pixel by pixel from the narrow glyph table, painting paper as well as ink, so each
 * cell covers what was under it.
 */
#include "mason/script/narrow_text.h"

namespace mason {

void drawNarrowGlyph(platform::Machine& m, int x, int y, uint8_t code, uint8_t ink, uint8_t paper) {
    for (int row = 0; row < narrowHeight; ++row) {
        const uint8_t bits = narrowGlyphs[code][row];
        // The mask moves from bit 7 at column 0 to bit 2 at column 5; the two lowest bits are not
        // read.
        for (int column = 0; column < narrowWidth; ++column)
            m.plotPoint(int16_t(x + column), int16_t(y + row), (bits & (0x80 >> column)) ? ink : paper);
    }
}

void drawNarrowText(platform::Machine& m, int x, int y, std::string_view text, uint8_t ink, uint8_t paper) {
    for (size_t i = 0; i < text.size(); ++i)
        drawNarrowGlyph(m, x + int(i) * narrowWidth, y, uint8_t(text[i]), ink, paper);
}

}  // namespace mason
