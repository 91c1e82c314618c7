// Turtle strings: the moves and their defaults, absolute and relative M,
// no-draw moves, pen colour, fills, the pen carried between strings, errors.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>

#include "support/test_host.h"

namespace {

using testing_support::errorOf;

namespace msg = platform::msg;
using Pixels = std::set<std::pair<int, int>>;

// Gives the tests two views of a turtle string's effect: the set of lit pixels and the pen
// position. The pen is part of the machine's graphics state, so it carries over from string to
// string and from other drawing calls.
struct TurtleTest : ::testing::Test, testing_support::ScreenFixture {
    TurtleTest() { m.runTurtle("C5"); }
    Pixels drawn() const {
        Pixels found;
        // 64000 is 320 * 200. Index 16110 gives column 110 and row 50. Colours are left out, so
        // tests that care about them read the picture directly.
        for (int i = 0; i < 64000; ++i)
            if (m.picture()[i] != 0) found.insert({i % 320, i / 320});
        return found;
    }
    std::pair<int, int> pen() const { return {m.graphicsState().lastX, m.graphicsState().lastY}; }
};

TEST_F(TurtleTest, MovesDrawFromThePenByTheirSteps) {
    // A sign turns the letters' directions round, so "U-2" goes down two. For M, the sign on the
    // first number makes the move relative: "M+3,-3" ends at (103, 97).
    const struct {
        const char* commands;
        int dx, dy, n;  // unit step and length from (100, 100)
    } cases[] = {
        {"U", 0, -1, 1},  {"D3", 0, 1, 3},   {"L3", -1, 0, 3}, {"R3", 1, 0, 3},  {"E3", 1, -1, 3},     {"F3", 1, 1, 3},
        {"G3", -1, 1, 3}, {"H3", -1, -1, 3}, {"U-2", 0, 1, 2}, {"r+4", 1, 0, 4}, {"M+3,-3", 1, -1, 3},
    };
    for (const auto& c : cases) {
        m.setScreenMode(platform::graphicsMode);
        m.runTurtle("BM100,100");
        m.runTurtle(c.commands);
        Pixels expected;
        // Both ends are drawn, so a move of n steps lights n + 1 pixels, the starting point
        // included.
        for (int i = 0; i <= c.n; ++i) expected.insert({100 + i * c.dx, 100 + i * c.dy});
        EXPECT_EQ(drawn(), expected) << c.commands;
        EXPECT_EQ(pen(), std::pair(100 + c.n * c.dx, 100 + c.n * c.dy)) << c.commands;
    }
}

TEST_F(TurtleTest, BlankMoveAndDrawnMove) {
    m.runTurtle("BM92,50R18");
    Pixels expected;
    for (int x = 92; x <= 110; ++x) expected.insert({x, 50});
    EXPECT_EQ(drawn(), expected);
    EXPECT_EQ(pen(), std::pair(110, 50));
    EXPECT_EQ(m.picture()[50 * 320 + 100], 5);
    // A letter without a number moves one step, and the B before it keeps the row below unlit.
    m.runTurtle("BD");  // the second string goes on from the first
    EXPECT_EQ(drawn(), expected);
    EXPECT_EQ(pen(), std::pair(110, 51));
    // Without a sign the target is absolute. From column 110 to 120 the line lights 11 pixels, its
    // starting point among them.
    m.runTurtle("M120,51");  // draws from the old pen position
    EXPECT_EQ(drawn().size(), expected.size() + 11);
    EXPECT_EQ(m.picture()[51 * 320 + 110], 5);
}

TEST_F(TurtleTest, LowerCaseBlanksAndTabsReadLikeCapitals) {
    m.runTurtle("BM92,50R18D7");
    const Pixels capitals = drawn();
    m.setScreenMode(platform::graphicsMode);
    // The blanks stand between letters, numbers and commas, so the reader has to skip them inside
    // a command too: "d 7" means D7.
    m.runTurtle(" c5\tbm 92 , 50 r18 \td 7 ");
    EXPECT_EQ(drawn(), capitals);
}

TEST_F(TurtleTest, StringsStartWhereThePreviousOperationLeftThePen) {
    // Column 320 is one past the right edge. Nothing is lit there, but the point still becomes the
    // pen position.
    m.plotPoint(320, 5, 4);
    m.runTurtle("BD");
    EXPECT_EQ(pen(), std::pair(320, 6));
    // The line runs from 320 to 318. Its first point must be dropped, not wrapped round to column
    // 0 of the next row.
    m.runTurtle("L2");  // from just off the screen: only two pixels show
    EXPECT_EQ(drawn(), (Pixels{{318, 6}, {319, 6}}));
    EXPECT_EQ(m.picture()[6 * 320 + 319], 4);  // the pen colour is the last colour used
}

TEST_F(TurtleTest, FillFromThePenInsideAnOutline) {
    // Draws a closed square with corners (10, 10) and (20, 20), then moves inside without drawing
    // and fills with 4 up to the border colour 7. The samples check the inside, the outline and
    // the points beyond it.
    m.runTurtle("C7BM10,10R10D10L10U10BM15,15P4,7");
    EXPECT_EQ(m.picture()[15 * 320 + 15], 4);
    EXPECT_EQ(m.picture()[11 * 320 + 19], 4);
    EXPECT_EQ(m.picture()[10 * 320 + 10], 7);
    EXPECT_EQ(m.picture()[9 * 320 + 15], 0);
    EXPECT_EQ(m.picture()[15 * 320 + 21], 0);
    EXPECT_EQ(m.graphicsState().drawColour, 7);  // a fill leaves the pen colour
    EXPECT_EQ(pen(), std::pair(15, 15));
}

TEST_F(TurtleTest, FillOnItsBorderColourPaintsNothing) {
    m.plotPoint(40, 40, 223);
    const platform::IndexedScreen before = m.picture();
    // The pen stands on a pixel that already has the border colour, so the fill must end at once.
    // No outline surrounds it, and a fill that went on would flood the screen.
    m.runTurtle("P223,223");
    EXPECT_EQ(m.picture(), before);
}

TEST_F(TurtleTest, ErrorsComeAfterTheCommandsBeforeThem) {
    // The last two cases put the pen at the ends of the 16-bit range, where one more step
    // overflows. A number too large for 16 bits, such as 40000, is an overflow too, while a
    // missing number or comma is an illegal call.
    const struct {
        const char* commands;
        const char* error;
    } cases[] = {
        {"R5X", msg::illegalFunctionCall},
        {"R5M10", msg::illegalFunctionCall},
        {"R5M10 20", msg::illegalFunctionCall},
        {"R5M,20", msg::illegalFunctionCall},
        {"R5P1", msg::illegalFunctionCall},
        {"R5P1,", msg::illegalFunctionCall},
        {"R5C", msg::illegalFunctionCall},
        {"R5C-", msg::illegalFunctionCall},
        {"R5;", msg::illegalFunctionCall},
        {"R5U40000", msg::overflow},
        {"R5C99999", msg::overflow},
        {"R5BM32767,0R1", msg::overflow},
        {"R5BM0,0BM-32768,0L1", msg::overflow},
    };
    for (const auto& c : cases) {
        m.setScreenMode(platform::graphicsMode);
        m.runTurtle("BM100,100");
        EXPECT_EQ(errorOf([&] { m.runTurtle(c.commands); }), c.error) << c.commands;
        // The R5 before the faulty command has been drawn: its last pixel is at 100 + 5, in 15,
        // the drawing colour that setting the screen mode restores.
        EXPECT_EQ(m.picture()[100 * 320 + 105], 15) << c.commands;
    }
}

// Builds its own machine and sets no screen mode, because the fixture has already run a turtle
// string in its constructor.
TEST(TurtleBeforeTheScreen, IsRefused) {
    testing_support::TestHost host;
    platform::Machine m{host, "TEST    "};
    EXPECT_EQ(errorOf([&] { m.runTurtle("R1"); }), msg::illegalFunctionCall);
}

}  // namespace
