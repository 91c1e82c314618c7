// The narrow font the build rasterised, and text drawn in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "mason/script/narrow_text.h"
#include "support/test_host.h"

namespace {

using mason::narrowGlyphs;
using mason::narrowHeight;
using mason::narrowWidth;

// True when no row of the glyph has a bit set, so nothing of it would be drawn in ink.
bool blank(int code) {
    return std::all_of(std::begin(narrowGlyphs[code]), std::end(narrowGlyphs[code]), [](uint8_t r) { return r == 0; });
}

TEST(NarrowFontTest, EveryCodeWithACharacterHasAGlyphOfItsOwnWithinTheCell) {
    EXPECT_STREQ(mason::narrowGlyphsMissing, "");
    // With cells 6 pixels wide this is 0xFF >> 6 = 0x03: the two low bits of each row must stay
    // clear.
    const uint8_t outside = uint8_t(0xFF >> narrowWidth);  // bits right of the cell's last column
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE("code " + std::to_string(code));
        for (uint8_t row : narrowGlyphs[code]) EXPECT_EQ(row & outside, 0);
        // The equality checks both ways: these three codes must be empty, and any other code must
        // have ink.
        EXPECT_EQ(blank(code), code == 0 || code == ' ' || code == 255);  // 255: the no-break space
    }
    const auto same = [](int a, int b) {
        return std::equal(std::begin(narrowGlyphs[a]), std::end(narrowGlyphs[a]), narrowGlyphs[b]);
    };
    for (auto [a, b] : {std::pair{'A', '0'}, {'O', '0'}, {'l', '1'}, {'I', 'l'}, {',', '.'}, {'"', '\''}})
        EXPECT_FALSE(same(a, b)) << a << " and " << b;
}

TEST(NarrowFontTest, TextIsDrawnCellByCellInkOnPaper) {
    testing_support::ScreenFixture f;
    // 9 is neither the ink (40) nor the paper (7), so a pixel left undrawn can be told from both.
    platform::MachineInternals::screen(f.m).fill(9);
    mason::drawNarrowText(f.m, 10, 20, "A0", 40, 7);
    const auto& pic = f.m.picture();
    // The scan takes in two pixels beyond the text on each side, where a spill would replace the
    // 9.
    for (int y = 18; y < 20 + narrowHeight + 2; ++y)
        for (int x = 8; x < 10 + 2 * narrowWidth + 2; ++x) {
            const int cx = x - 10, cy = y - 20;
            int expected = 9;
            if (cx >= 0 && cx < 2 * narrowWidth && cy >= 0 && cy < narrowHeight) {
                const int glyph = cx < narrowWidth ? 'A' : '0';
                // Bit 7 is the leftmost column: cx = 7 gives 7 % 6 = 1, mask 0x40, the second
                // column of '0'.
                const bool set = narrowGlyphs[glyph][cy] & (0x80 >> (cx % narrowWidth));
                expected = set ? 40 : 7;
            }
            ASSERT_EQ(pic[y * platform::screenWidth + x], expected) << x << "," << y;
        }
}

}  // namespace
