// The PC glyphs rasterised at build time, and a character drawn with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "platform/glyphs.h"
#include "support/test_host.h"

namespace {

using platform::HostAccess;

using Rows = std::array<uint8_t, 8>;

Rows glyph(int code) {
    Rows rows;
    std::copy_n(platform::cp437Glyphs[code], 8, rows.begin());
    return rows;
}

TEST(GlyphsTest, KnownGlyphsOfThePcCharacterSet) {
    const std::pair<int, Rows> known[] = {
        {65, {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00}},   // A
        {219, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},  // full block
        {1, {0x7E, 0x81, 0xA5, 0x81, 0xBD, 0x99, 0x81, 0x7E}},    // smiling face
        {0, {}},
        {32, {}},
    };
    for (const auto& [code, rows] : known) EXPECT_EQ(glyph(code), rows) << "code " << code;
}

TEST(GlyphsTest, PrintedCharacterReplacesItsWholeCell) {
    testing_support::ScreenFixture f;
    platform::MachineInternals::screen(f.m).fill(9);  // graphics under the text
    f.m.locateText(2, 3);
    f.m.setTextColour(223);
    HostAccess::pictureChanged(f.m) = false;
    f.m.printText("A", false);
    EXPECT_TRUE(HostAccess::pictureChanged(f.m));
    for (int y = 0; y < platform::screenHeight; ++y)
        for (int x = 0; x < platform::screenWidth; ++x) {
            int expected = 9;
            if (x >= 16 && x < 24 && y >= 8 && y < 16)
                expected = (platform::cp437Glyphs[65][y - 8] & (0x80 >> (x - 16))) ? 223 : 0;
            ASSERT_EQ(f.m.picture()[y * platform::screenWidth + x], expected) << x << "," << y;
        }
}

// A line reprinted as it stands (rove's command line at every poll) leaves the
// picture as shown: the host need not look at it again.
TEST(GlyphsTest, ReprintedTextRaisesPictureChangedOnlyWhenAPixelChanges) {
    testing_support::ScreenFixture f;
    f.m.setTextColour(15);
    f.m.locateText(1, 1);
    f.m.printText("> abc", false);
    struct Case {
        const char* text;
        int colour;
        bool changes;
    };
    for (const Case& c : {Case{"> abc", 15, false}, Case{"> abd", 15, true}, Case{"> abd", 14, true},
                          Case{"> abd", 14, false}, Case{"     ", 14, true}, Case{"     ", 3, false}}) {
        f.m.setTextColour(c.colour);
        f.m.locateText(1, 1);
        HostAccess::pictureChanged(f.m) = false;
        f.m.printText(c.text, false);
        EXPECT_EQ(HostAccess::pictureChanged(f.m), c.changes) << c.text << " in " << c.colour;
    }
}

}  // namespace
