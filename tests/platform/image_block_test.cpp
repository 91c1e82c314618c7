// Image blocks: the record layout written by captureBlock, the room check,
// pasting with each verb, the edge checks, and refusal of malformed blocks.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/test_host.h"

namespace {

using platform::MachineInternals;
using platform::HostAccess;

using testing_support::errorOf;

namespace msg = platform::msg;

// Checks capturing and pasting of pixel blocks on a screen filled with a computed pattern,
// comparing table words, pixels, error texts, the last point and the picture-changed flag. A block
// is a word with the width in bits, a word with the height, then one byte per pixel, row by row.
// Tests get one from captureBlock or build it by hand, then hand it to pasteBlock, whose verdict
// blockFits has to share. Tables are often prefilled with this value, both halves of which are
// 0x5A, so a word or single byte that was written when it should not have been stands out.
constexpr int16_t sentinel = 0x5A5A;

// The screen is filled directly, without drawing calls, before each test. The pixel at (x, y) is
// 7x + 13y modulo 256, for example 21 + 65 = 86 at (3, 5), so neighbours differ and a copy shifted
// by one column or row is caught.
struct ImageBlockTest : ::testing::Test, testing_support::ScreenFixture {
    ImageBlockTest() {
        for (int i = 0; i < 64000; ++i) MachineInternals::screen(m)[i] = uint8_t(i % 320 * 7 + i / 320 * 13);
    }
    // Takes absolute screen positions, whatever viewport is set.
    uint8_t pixel(int x, int y) const { return m.picture()[y * 320 + x]; }
    // Gives the table's bytes in memory order, so that pixels can be indexed singly although the
    // table is made of words.
    static std::vector<uint8_t> bytes(const std::vector<int16_t>& table) {
        std::vector<uint8_t> b(table.size() * 2);
        std::memcpy(b.data(), table.data(), b.size());
        return b;
    }
    // A block of w × h pixels built by hand.
    static std::vector<int16_t> block(int w, int h, const std::vector<uint8_t>& pixels) {
        EXPECT_EQ(pixels.size(), size_t(w * h));
        // Starting from the sentinel leaves a recognisable byte after the last pixel when the
        // block has an odd number of them.
        std::vector<int16_t> table(platform::blockWords(w, h), sentinel);
        // The width is stored in bits at 8 per pixel, so 10 pixels give 80; the height is a plain
        // row count.
        table[0] = int16_t(8 * w), table[1] = int16_t(h);
        // Pixels start at byte 4, right after the two header words.
        std::memcpy(reinterpret_cast<uint8_t*>(table.data()) + 4, pixels.data(), pixels.size());
        return table;
    }
};

TEST_F(ImageBlockTest, CaptureWritesHeaderThenRowsInEitherCornerOrder) {
    // Three ways to name the same rectangle, columns 3 to 12 and rows 5 to 14: forwards,
    // backwards, and with only the rows swapped.
    for (auto [x1, y1, x2, y2] : {std::array{3, 5, 12, 14}, std::array{12, 14, 3, 5}, std::array{3, 14, 12, 5}}) {
        std::vector<int16_t> table(60, sentinel);
        m.captureBlock(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), table, 2);
        EXPECT_EQ(table[1], sentinel);
        EXPECT_EQ(table[2], 80);
        EXPECT_EQ(table[3], 10);
        const std::vector<uint8_t> b = bytes(table);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) ASSERT_EQ(b[8 + y * 10 + x], pixel(3 + x, 5 + y)) << x << "," << y;
        EXPECT_EQ(table[54], sentinel);  // 4 + 100 bytes from word 2 end with word 53
        // The last point is the second corner as it was passed, not the lower right one after
        // sorting.
        EXPECT_EQ(m.graphicsState().lastX, x2);
        EXPECT_EQ(m.graphicsState().lastY, y2);
    }
}

TEST_F(ImageBlockTest, OddSizedCaptureLeavesTheUpperByteOfItsLastWord) {
    std::vector<int16_t> table(3, sentinel);
    // A single pixel in the last corner of the screen takes 4 + 1 = 5 bytes, which ends in the
    // middle of the third word.
    m.captureBlock(319, 199, 319, 199, table, 0);
    EXPECT_EQ(table[0], 8);
    EXPECT_EQ(table[1], 1);
    EXPECT_EQ(uint8_t(table[2]), pixel(319, 199));
    // Goes through uint16_t so that the shift works on the plain bits even if the word is
    // negative.
    EXPECT_EQ(uint8_t(uint16_t(table[2]) >> 8), 0x5A);
}

TEST_F(ImageBlockTest, CaptureWithoutRoomWritesNothing) {
    // A 10 by 10 block needs 4 + 100 bytes, that is 52 words. From word 8 of 60 exactly 52 are
    // left, from word 9 only 51. Start 61 lies beyond the table, where an unsigned "words - start"
    // would wrap to a huge number and seem to fit.
    const struct {
        size_t words, start;
        bool fits;
    } cases[] = {{52, 0, true}, {51, 0, false}, {60, 8, true}, {60, 9, false}, {60, 60, false}, {60, 61, false}};
    for (const auto& c : cases) {
        std::vector<int16_t> table(c.words, sentinel);
        const std::string error = errorOf([&] { m.captureBlock(0, 0, 9, 9, table, c.start); });
        EXPECT_EQ(error, c.fits ? "no error" : msg::illegalFunctionCall) << c.words << " from " << c.start;
        if (!c.fits) {
            // Not even the header may be written before the room has been checked.
            EXPECT_EQ(table, std::vector<int16_t>(c.words, sentinel));
        }
    }
}

TEST_F(ImageBlockTest, CaptureOffTheScreenIsRefused) {
    // Room enough for each rectangle below, the largest being 7 by 6, so the refusal comes from
    // the coordinates alone.
    std::vector<int16_t> table(100, sentinel);
    // Each rectangle crosses one edge by a single pixel: left, right and bottom.
    for (auto [x1, y1, x2, y2] : {std::array{-1, 0, 5, 5}, std::array{315, 0, 320, 5}, std::array{0, 195, 5, 200}}) {
        EXPECT_EQ(errorOf([&] { m.captureBlock(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), table, 0); }),
                  msg::illegalFunctionCall);
        EXPECT_EQ(table, std::vector<int16_t>(100, sentinel));
    }
}

TEST_F(ImageBlockTest, EachVerbCombinesBlockAndScreenBytes) {
    // Between them the two bytes contain all four pairings of a screen bit with a block bit, so no
    // two verbs give the same result: OR is 238, AND 136, XOR 102, PRESET 85 and PSET 170.
    const uint8_t s = 0b11001100, b = 0b10101010;
    const struct {
        int verb;
        uint8_t withB, withZero;  // screen byte after pasting b, and after pasting 0
    } cases[] = {
        {platform::pasteOr, s | b, s}, {platform::pasteAnd, s & b, 0}, {platform::pastePreset, 255 - b, 255},
        {platform::pastePset, b, 0},   {platform::pasteXor, s ^ b, s},
    };
    const std::vector<int16_t> table = block(2, 1, {b, 0});
    for (const auto& c : cases) {
        // Both screen bytes are put back for each verb, since the paste before has changed them.
        MachineInternals::screen(m)[50 * 320 + 40] = s, MachineInternals::screen(m)[50 * 320 + 41] = s;
        m.pasteBlock(40, 50, table, 0, c.verb);
        EXPECT_EQ(pixel(40, 50), c.withB) << "verb " << c.verb;
        EXPECT_EQ(pixel(41, 50), c.withZero) << "verb " << c.verb;
    }
}

TEST_F(ImageBlockTest, PasteCopiesRowsToTheirPlaceAndSetsTheLastPoint) {
    // 12 by 12 pixels need 148 bytes or 74 words, so from word 3 the block ends inside the 80.
    std::vector<int16_t> table(80);
    m.captureBlock(0, 0, 11, 11, table, 3);
    // Cleared just before the paste, so that the flag checked at the end was raised by it.
    HostAccess::pictureChanged(m) = false;
    m.pasteBlock(200, 100, table, 3, platform::pastePset);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) ASSERT_EQ(pixel(200 + x, 100 + y), pixel(x, y)) << x << "," << y;
    // This pixel and the next lie one step right of and one step below the pasted area and must
    // still show the fill pattern.
    EXPECT_EQ(pixel(212, 100), uint8_t(212 * 7 + 100 * 13));
    EXPECT_EQ(pixel(200, 112), uint8_t(200 * 7 + 112 * 13));
    EXPECT_EQ(m.graphicsState().lastX, 200);
    EXPECT_EQ(m.graphicsState().lastY, 100);
    EXPECT_TRUE(HostAccess::pictureChanged(m));
}

TEST_F(ImageBlockTest, XorTwiceRestoresTheScreen) {
    std::vector<int16_t> table(60);
    m.captureBlock(100, 100, 109, 109, table, 0);
    // A copy of the whole picture, not a reference, so it keeps the state before the pastes.
    const platform::IndexedScreen before = m.picture();
    m.pasteBlock(5, 7, table, 0, platform::pasteXor);
    // Without this check a paste that draws nothing would also pass.
    EXPECT_NE(m.picture(), before);
    m.pasteBlock(5, 7, table, 0, platform::pasteXor);
    EXPECT_EQ(m.picture(), before);
}

TEST_F(ImageBlockTest, BlockMustEndInsideTheViewport) {
    const std::vector<int16_t> tile = block(10, 10, std::vector<uint8_t>(100, 1));
    // The far edge is position + 9: 310 gives 319, the last column, and 190 gives 199, the last
    // row; one more is outside.
    const struct {
        int16_t x, y;
        bool fits;
    } cases[] = {{310, 0, true},  {311, 0, false}, {0, 190, true},
                 {0, 191, false}, {-1, 0, false},  // far edge wraps past 65535
                 {-5, 0, false},                   // far edge 65540 overflows too
                 {0, -1, false}};
    for (const auto& c : cases) {
        // Taken anew for each case, because the accepted pastes change the picture.
        const platform::IndexedScreen before = m.picture();
        const std::string error = errorOf([&] { m.pasteBlock(c.x, c.y, tile, 0, platform::pastePset); });
        EXPECT_EQ(error, c.fits ? "no error" : msg::illegalFunctionCall) << c.x << "," << c.y;
        EXPECT_EQ(m.blockFits(c.x, c.y, tile, 0), c.fits) << c.x << "," << c.y;
        if (!c.fits) {
            EXPECT_EQ(m.picture(), before) << c.x << "," << c.y;
        }
    }
    // Only 3 wide, so at -5 the far edge is 65531 + 2 = 65533: it does not overflow, yet it is
    // still far beyond the screen and must be refused.
    const std::vector<int16_t> narrow = block(3, 1, {1, 2, 3});
    EXPECT_EQ(errorOf([&] { m.pasteBlock(-5, 0, narrow, 0, platform::pastePset); }), msg::illegalFunctionCall);
}

TEST_F(ImageBlockTest, RelativeViewportMovesAndLimitsThePaste) {
    const std::vector<int16_t> tile = block(10, 10, std::vector<uint8_t>(100, 1));
    m.setViewport(60, 41, 258, 68, -1, -1, 0);
    // The viewport's corner is added first: 189 + 60 = 249 and 18 + 41 = 59, and 9 more reaches
    // the viewport's own last column and row.
    m.pasteBlock(189, 18, tile, 0, platform::pastePset);  // bottom-right at (258, 68)
    EXPECT_EQ(pixel(249, 59), 1);
    EXPECT_EQ(pixel(258, 68), 1);
    // The last point is kept in screen coordinates, 249, not as the 189 that was passed.
    EXPECT_EQ(m.graphicsState().lastX, 249);
    // One column further ends at 190 + 60 + 9 = 259, past 258; the next line ends at row 19 + 41 +
    // 9 = 69, past 68.
    EXPECT_EQ(errorOf([&] { m.pasteBlock(190, 0, tile, 0, platform::pastePset); }), msg::illegalFunctionCall);
    EXPECT_EQ(errorOf([&] { m.pasteBlock(0, 19, tile, 0, platform::pastePset); }), msg::illegalFunctionCall);
}

TEST_F(ImageBlockTest, MalformedBlocksAndVerbsAreRefusedUnread) {
    // The sizes are worked out from the header: {16, 3} claims 2 by 3 = 6 pixels where 4 bytes
    // follow, and 8 * 300 claims 300. A width of 7 bits is 0 whole pixels, so that block and the
    // one without rows fail on the far corner at position 0 instead.
    const struct {
        const char* what;
        std::vector<int16_t> table;
        size_t start;
        int verb;
    } cases[] = {
        {"verb 5", block(2, 2, {1, 2, 3, 4}), 0, 5},
        {"verb -1", block(2, 2, {1, 2, 3, 4}), 0, -1},
        {"no room for the header", {16}, 0, platform::pastePset},
        {"start past the end", block(2, 2, {1, 2, 3, 4}), 5, platform::pastePset},
        {"more rows than bytes", {16, 3, 0, 0}, 0, platform::pastePset},
        {"width beyond the table", {8 * 300, 1, 0, 0}, 0, platform::pastePset},
        {"no whole pixel wide at column 0", {7, 1, 0x0101}, 0, platform::pastePset},
        {"no rows at row 0", {16, 0, 0x0101}, 0, platform::pastePset},
    };
    for (const auto& c : cases) {
        const platform::IndexedScreen before = m.picture();
        EXPECT_EQ(errorOf([&] { m.pasteBlock(0, 0, c.table, c.start, c.verb); }), msg::illegalFunctionCall) << c.what;
        EXPECT_EQ(m.picture(), before) << c.what;
        // blockFits takes no verb, so the two cases with a bad verb have nothing to compare here.
        if (c.verb == platform::pastePset) {
            EXPECT_FALSE(m.blockFits(0, 0, c.table, c.start)) << c.what;
        }
    }
}

// An empty block has a far corner like any other: one column or row before its
// top-left, which at column or row 0 wraps past 65535.
TEST_F(ImageBlockTest, EmptyBlocksArePlacedByTheFarCornerRuleAndDrawNothing) {
    // The far column is x + columns - 1. With no columns, 1 gives 0 and 320 gives 319, both on the
    // screen, while 321 gives 320 and is refused. Rows follow the same rule, and the other
    // direction is still checked: 10 rows from 191 end at 200.
    const struct {
        const char* what;
        std::vector<int16_t> table;
        int16_t x, y;
        bool placed;
    } cases[] = {
        {"no columns at column 0", {0, 10}, 0, 0, false},
        {"no columns at column 1", {0, 10}, 1, 0, true},
        {"no columns at column 320", {0, 10}, 320, 0, true},
        {"no columns at column 321", {0, 10}, 321, 0, false},
        {"no columns left of the screen", {0, 10}, -1, 0, false},
        {"no columns, rows below the screen", {0, 10}, 5, 191, false},
        {"less than a pixel wide at column 1", {7, 10}, 1, 0, true},
        {"no rows at row 0", {80, 0}, 5, 0, false},
        {"no rows at row 200", {80, 0}, 5, 200, true},
        {"no rows, columns beyond the screen", {80, 0}, 311, 5, false},
        {"nothing at (1, 1)", {0, 0}, 1, 1, true},
        {"nothing at (0, 1)", {0, 0}, 0, 1, false},
        {"no columns, the rest of the table read as no pixels", {0, 10, 0x0101, 0x0101}, 319, 190, true},
    };
    for (const auto& c : cases) {
        // Plotting a pixel in its own colour moves the last point and leaves the picture as it is.
        m.plotPoint(3, 4, pixel(3, 4));  // last point (3, 4)
        const platform::IndexedScreen before = m.picture();
        // Cleared after the plot, so that the flag speaks for the paste alone.
        HostAccess::pictureChanged(m) = false;
        const std::string error = errorOf([&] { m.pasteBlock(c.x, c.y, c.table, 0, platform::pasteXor); });
        EXPECT_EQ(error, c.placed ? "no error" : msg::illegalFunctionCall) << c.what;
        EXPECT_EQ(m.blockFits(c.x, c.y, c.table, 0), c.placed) << c.what;
        EXPECT_EQ(m.picture(), before) << c.what;
        EXPECT_FALSE(HostAccess::pictureChanged(m)) << c.what;
        const std::pair<int, int> last{m.graphicsState().lastX, m.graphicsState().lastY};
        // An accepted block moves the last point even though it draws nothing; a refused one
        // leaves it at (3, 4).
        const std::pair<int, int> expectedLast = c.placed ? std::pair<int, int>(c.x, c.y) : std::pair(3, 4);
        EXPECT_EQ(last, expectedLast) << c.what;
    }
    // Against a relative viewport the far corner is a screen position too.
    const std::vector<int16_t> noColumns{0, 10};
    m.setViewport(60, 41, 258, 68, -1, -1, 0);
    // The far column is 60 + 0 - 1 = 59, left of the viewport, so it is refused without a wrap.
    // From column 1 it is 60, the viewport's first column.
    EXPECT_EQ(errorOf([&] { m.pasteBlock(0, 0, noColumns, 0, platform::pastePset); }), msg::illegalFunctionCall);
    EXPECT_EQ(errorOf([&] { m.pasteBlock(1, 0, noColumns, 0, platform::pastePset); }), "no error");
    EXPECT_EQ(m.graphicsState().lastX, 61);
    // Here the column is fine, but the 10 rows end at 41 + 19 + 9 = 69, one below the viewport.
    EXPECT_EQ(errorOf([&] { m.pasteBlock(1, 19, noColumns, 0, platform::pastePset); }), msg::illegalFunctionCall);
}

}  // namespace
