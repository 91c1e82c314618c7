// UTF-8 messages as the PC screen shows them: the code page's own characters
// as its bytes, the others as ASCII stand-ins, never a UTF-8 byte drawn as a
// glyph of its own.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"

namespace {

TEST(ScreenText, CharactersBecomeTheCodePagesBytesOrAsciiStandIns) {
    const struct {
        const char* utf8;
        std::string screen;
    } cases[] = {
        {"plain ASCII stays", "plain ASCII stays"},
        {"script N, with N 0 … 255", "script N, with N 0 ... 255"},
        {"cycles 224–231", "cycles 224-231"},
        {"160 × 160 pixels", "160 x 160 pixels"},
        {"adds d − 100", "adds d - 100"},
        {"“quoted” ‘so’", "\"quoted\" 'so'"},
        {"café ½ ≥ 3°", "caf\x82 \xAB \xF2 3\xF8"},        // in the code page: its bytes
        {"→ ← ↑ ↓ ☺ ⌂", "\x1A \x1B \x18 \x19 \x01 \x7F"},  // its graphic characters too
        {"line\tend\n", "line end "},
        {"日本", "??"},              // neither in the code page nor with a stand-in
        {"cut \xE2\x80", "cut ??"},  // a sequence cut short: each byte a "?"
        {"stray \x82 byte", "stray ? byte"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const std::string shown = platform::screenText(c.utf8);
        EXPECT_EQ(shown, c.screen) << c.utf8;
        EXPECT_LE(shown.size(), std::string(c.utf8).size()) << c.utf8 << ": longer than its UTF-8";
    }
}

// Every character the code page shows comes back as its own byte.
TEST(ScreenText, EachCodePageCharacterRoundTrips) {
    for (int code = 1; code < 256; ++code) {
        std::string utf8;
        platform::appendUtf8(utf8, platform::cp437ToUnicode[code]);
        EXPECT_EQ(platform::screenText(utf8), std::string(1, char(code))) << "code " << code;
    }
}

TEST(ScreenText, AppendsWithoutGrowingPastItsInput) {
    std::string out;
    out.reserve(64);
    const char* before = out.data();
    platform::appendScreenText(out, "0 … 255, ");
    platform::appendScreenText(out, "224–231");
    EXPECT_EQ(out, "0 ... 255, 224-231");
    EXPECT_EQ(out.data(), before);  // the reserved room held it
}

}  // namespace
