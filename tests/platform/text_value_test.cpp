// Text values at their edges, and the conversions between texts and numbers.
#include "platform/text_value.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "platform/keys.h"
#include "support/test_host.h"

namespace {

using testing_support::errorOf;

using platform::Text;
namespace keys = platform::keys;

// The message an operation fails with, or "" when it succeeds.
const std::string illegal = platform::msg::illegalFunctionCall;

// Positions count from 1. A start past the end gives an empty text and a count that is too large
// is cut to what is left: from 2, a count of 5 yields "BC".
TEST(TextOperations, MidTextEdges) {
    struct Case {
        Text s;
        int start, count;
        Text expected;
    };
    const Case cases[] = {
        {"ABC", 4, 1, ""},
        {"ABC", 2, 5, "BC"},
        {"ABC", 1, 0, ""},
        {"ABC", 3, 1, "C"},
        {"ABC", 2, platform::maxTextLength, "BC"},
        {"", 1, 1, ""},
        {"ABC", 40, 2, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::midText(c.s, c.start, c.count), c.expected) << c.s << " " << c.start << " " << c.count;
    }
    // Start 0 and a negative count are refused, while a count of 0 is valid and gives an empty
    // text.
    EXPECT_EQ(errorOf([] { platform::midText("ABC", 0, 1); }), illegal);
    EXPECT_EQ(errorOf([] { platform::midText("ABC", 1, -1); }), illegal);
}

TEST(TextOperations, CharCodeReadsBytesAsUnsignedAndRefusesEmpty) {
    // 0xC8 has its top bit set and would come out as -56 if read as a signed char. The Z ends the
    // hex escape and shows that later bytes are ignored.
    EXPECT_EQ(platform::charCode("\xC8Z"), 200);
    // A text of one zero byte is not empty: it has the code 0, where an empty text is an error.
    EXPECT_EQ(platform::charCode(Text(1, '\0')), 0);
    // A script read past its last byte takes the code of an empty substring.
    EXPECT_EQ(errorOf([] { platform::charCode(platform::midText("ABC", 4, 1)); }), illegal);
    EXPECT_EQ(errorOf([] { platform::charCode(""); }), illegal);
}

TEST(TextOperations, CharTextCoversAllBytes) {
    for (int code = 0; code <= 255; ++code) {
        const Text t = platform::charText(code);
        // Stops the test if a text is not one byte long. Code 0 is the critical one, as it must
        // not produce an empty text.
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(platform::charCode(t), code);
    }
    EXPECT_EQ(errorOf([] { platform::charText(256); }), illegal);
    EXPECT_EQ(errorOf([] { platform::charText(-1); }), illegal);
}

TEST(TextOperations, JoinTextUpToTheLongestText) {
    EXPECT_EQ(platform::joinText("WORLD", ".PAL"), "WORLD.PAL");
    const Text half(16384, 'a');
    // 16384 + 16383 = 32767 characters is the longest text that can be joined; one more in the
    // second half is refused.
    EXPECT_EQ(platform::joinText(half, Text(16383, 'b')).size(), 32767u);
    EXPECT_EQ(errorOf([&] { platform::joinText(half, Text(16384, 'b')); }), illegal);
}

TEST(TextOperations, LeftAndRightText) {
    struct Case {
        int n;
        Text left, right;
    };
    // A count beyond the length returns the whole text, as 9 does for three characters; only a
    // negative count is an error.
    const Case cases[] = {{0, "", ""}, {1, "A", "C"}, {2, "AB", "BC"}, {3, "ABC", "ABC"}, {9, "ABC", "ABC"}};
    for (const Case& c : cases) {
        EXPECT_EQ(platform::leftText("ABC", c.n), c.left) << c.n;
        EXPECT_EQ(platform::rightText("ABC", c.n), c.right) << c.n;
    }
    EXPECT_EQ(errorOf([] { platform::leftText("ABC", -1); }), illegal);
    EXPECT_EQ(errorOf([] { platform::rightText("ABC", -1); }), illegal);
}

TEST(TextOperations, CompareTextIsUnsignedBytewise) {
    struct Case {
        Text a, b;
        int expected;
    };
    // The first differing byte decides, and a text that is the beginning of another is the lower
    // one. Bytes compare as 0 to 255: 0x80 is 128 and above 0x7F, though as a signed char it would
    // be -128.
    const Case cases[] = {
        {"AB", "ABC", -1},
        {"B", "ABC", 1},
        {keys::extendedKey(keys::cursorUp), Text(1, char(keys::cursorUp)), -1},  // a key string against its last byte
        {"", "\x01", -1},
        {"", "", 0},
        {"ABC", "ABC", 0},
        {"\x80", "\x7F", 1},  // high bytes are above low ones
        {"a", "\xFF", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::compareText(c.a, c.b), c.expected) << c.a << " / " << c.b;
        // Swapping the sides must turn the sign exactly, so the results have to be -1, 0 and 1 and
        // not just some negative or positive number.
        EXPECT_EQ(platform::compareText(c.b, c.a), -c.expected) << c.b << " / " << c.a;
    }
}

TEST(TextOperations, OverwriteTextKeepsTheLength) {
    struct Case {
        int start, count;
        Text replacement, expected;
    };
    // The number of characters replaced is the smallest of the count, the replacement's length and
    // what is left of the target. From 6 with count 5 that is min(5, 2, 1) = 1, so just the X is
    // written.
    const Case cases[] = {
        {3, 1, "XY", "abXdef"}, {6, 5, "XY", "abcdeX"}, {1, 9, "XY", "XYcdef"},
        {2, 0, "XY", "abcdef"}, {4, 3, "", "abcdef"},
    };
    for (const Case& c : cases) {
        Text target = "abcdef";
        platform::overwriteText(target, c.start, c.count, c.replacement);
        EXPECT_EQ(target, c.expected) << c.start << " " << c.count << " " << c.replacement;
    }
    // Position 7 is one past the six characters and is refused here, whereas midText answers such
    // a start with an empty text.
    for (const auto& place : {std::pair{0, 1}, {7, 1}, {1, -1}}) {
        Text target = "abcdef";
        EXPECT_EQ(errorOf([&] { platform::overwriteText(target, place.first, place.second, "XY"); }), illegal)
            << place.first << " " << place.second;
        // The place is checked before anything is written, so a refused call leaves the target
        // whole.
        EXPECT_EQ(target, "abcdef");
    }
    // An empty target has no valid position, so even start 1 fails.
    Text empty;
    EXPECT_EQ(errorOf([&] { platform::overwriteText(empty, 1, 1, "X"); }), illegal);
}

TEST(TextNumbers, TextValueReadsTheLeadingNumber) {
    struct Case {
        Text s;
        double expected;
    };
    // Reading skips leading blanks and stops at the first character that cannot continue the
    // number; without a number the value is 0. An exponent letter without digits is ignored, so
    // "4E" is 4. A blank after the sign ends the number, so "- 5" is 0.
    const Case cases[] = {
        {"7", 7},         {"07", 7},      {"x7", 0},     {" 12", 12},   {"", 0},        {"  -3", -3},
        {"+4", 4},        {"1.5", 1.5},   {".25", 0.25}, {"-.5", -0.5}, {"5.", 5},      {"1E3", 1000},
        {"2.5e-1", 0.25}, {"3E+2x", 300}, {"4E", 4},     {"6e-", 6},    {"12ab3", 12},  {"1 2", 1},
        {"-", 0},         {".", 0},       {"- 5", 0},    {"9,8", 9},    {"1.2.3", 1.2},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(platform::textValue(c.s), c.expected) << '"' << c.s << '"';
}

TEST(TextNumbers, TextValueOfAHugeExponentIsInfiniteNotGarbage) {
    EXPECT_EQ(platform::textValue("1E999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(platform::textValue("1E-999"), 0.0);
    // The reading itself does not fail on a huge number; the error comes when the infinite value
    // has to become a 16-bit integer.
    EXPECT_EQ(errorOf([] { platform::roundToInteger(platform::textValue("1E999")); }), platform::msg::overflow);
}

TEST(TextNumbers, NumberTextAsPrinted) {
    struct Case {
        int16_t value;
        Text expected;
    };
    // A number that is not negative gets a blank where the minus sign would be. -32768 is the edge
    // case, because its positive counterpart does not fit in int16_t.
    const Case cases[] = {{5, " 5"}, {-12, "-12"}, {0, " 0"}, {32767, " 32767"}, {-32768, "-32768"}};
    for (const Case& c : cases) EXPECT_EQ(platform::numberText(c.value), c.expected) << c.value;
}

TEST(TextNumbers, RoundToIntegerHalvesToEven) {
    struct Case {
        double value;
        int16_t expected;
    };
    // A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The range is checked after
    // rounding, so -32768.5 is accepted as -32768.
    const Case cases[] = {
        {2.5, 2},    {3.5, 4},   {-2.5, -2},       {-3.5, -4},         {0.5, 0},         {-0.5, 0}, {1.4999, 1},
        {1.5001, 2}, {-1.7, -2}, {32767.4, 32767}, {-32768.5, -32768}, {32766.5, 32766}, {7, 7},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::roundToInteger(c.value), c.expected) << c.value;
    // 32767.5 lies between 32767 and the even 32768, so it rounds out of range. NaN needs care in
    // the implementation: it compares false with both limits, so a check for too small or too
    // large lets it through.
    for (double outside : {32767.5, 32768.0, -32768.6, -32769.0, 1e300, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(errorOf([=] { platform::roundToInteger(outside); }), platform::msg::overflow) << outside;
    }
}

}  // namespace
