// The walk: steps and walls, the window following the walker, the command line
// and Escape.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "rove/maze.h"
#include "rove_fixture.h"

namespace {

using platform::KeyString;
using platform::RunEnd;
using rove::mazeCell;
using namespace rove_testing;

// Feeds scripted keys to the walk and checks the state and picture it leaves. The walking cases
// build a RoveFixture, which runs startRove, may then change the maze or window, and look at the
// result once walk has returned. The fixture keeps its state between walks, so a second walk goes
// on where the first stopped. The scrolling and editing cases call scrollView and editCommandText
// directly, with no key queue. Walker positions are screen pixels: the start is (89, 90), a step
// is 4 and a cell is 20 wide.
std::vector<KeyString> repeated(const KeyString& key, int n) { return std::vector<KeyString>(n, key); }

void expectWalkerAt(const rove::RoveState& s, int x, int y) {
    EXPECT_EQ(s.walkerX, x);
    EXPECT_EQ(s.walkerY, y);
}

// The start cell spans x 85 to 104, so three steps right, 89 to 101, keep the walker's centre
// inside it whatever the neighbours hold. The clock is set before startRove runs, so each reading
// gets a start-up of its own.
TEST(StepWalker, FirstThreeStepsRightAndDownAlwaysSucceed) {
    for (double clock : {0.0, 0.01, 1234.5, 43200.0, 86399.99}) {
        SCOPED_TRACE(clock);
        RoveFixture r(clock);
        r.walk(repeated(right, 3));
        expectWalkerAt(r.s, 101, 90);
        RoveFixture d(clock);
        d.walk(repeated(down, 3));
        expectWalkerAt(d.s, 89, 102);
    }
}

// Leftwards the very first step already depends on the next cell: at 85 the centre is still in the
// start cell, but the square's edge reaches x 81, inside cell (4, 5). Values up to 2 let the
// walker in; 3 and 4 hold it at 89.
TEST(StepWalker, FirstStepLeftOrUpProbesTheNeighbourCell) {
    struct Case {
        KeyString key;
        int cellX, cellY;
        int16_t value;
        int walkerX, walkerY;
    };
    const Case cases[] = {
        {left, 4, 5, 0, 85, 90}, {left, 4, 5, 2, 85, 90}, {left, 4, 5, 3, 89, 90},
        {left, 4, 5, 4, 89, 90}, {up, 5, 4, 1, 89, 86},   {up, 5, 4, 3, 89, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.cellX << "," << c.cellY << " value " << c.value);
        RoveFixture f;
        mazeCell(f.s, c.cellX, c.cellY) = c.value;
        f.walk({c.key});
        expectWalkerAt(f.s, c.walkerX, c.walkerY);
    }
}

TEST(StepWalker, StopsAtAWallsEdgeAndIsRedrawnThere) {
    RoveFixture f;
    f.layMaze([](int, int) { return 0; });
    mazeCell(f.s, 6, 5) = 3;  // the cell right of the start, from x 105 on
    // Three steps succeed, 89 to 101; the fourth would put the centre at 105, in the wall, so it
    // and the last two change nothing.
    f.walk(repeated(right, 6));
    expectWalkerAt(f.s, 101, 90);
    for (int x = 97; x <= 105; ++x) EXPECT_EQ(f.pixel(x, 90), 15) << x;  // one pixel into the wall's rim
    EXPECT_EQ(f.pixel(96, 90), 0);                                       // erased behind it
    EXPECT_EQ(f.pixel(106, 90), 6);
    // The square reaches 4 pixels from its centre, so with the walker at y 90 its top row is 86
    // and 85 must be background.
    EXPECT_EQ(f.pixel(101, 85), 0);
    EXPECT_EQ(f.pixel(101, 86), 15);
}

TEST(StepWalker, OtherExtendedKeysLeaveTheWalker) {
    for (const KeyString& key : {keys::extendedKey(keys::home), keys::extendedKey(keys::end),
                                 keys::extendedKey(keys::pageDown), keys::extendedKey(keys::functionKeyScan(1))}) {
        SCOPED_TRACE(int(key[1]));
        RoveFixture f;
        f.walk({key});
        expectWalkerAt(f.s, 89, 90);
        // These are opposite corners of the 9 by 9 square around (89, 90), so the walker must
        // still be drawn as well as unmoved.
        EXPECT_EQ(f.pixel(85, 86), 15);
        EXPECT_EQ(f.pixel(93, 94), 15);
    }
}

// Every cell holds its own index, so cellUnder names the cell.
TEST(ScrollView, KeepsTheWalkerOverTheSameCell) {
    struct Case {
        int walkerX, walkerY;
        int viewX, viewY, movedX, movedY;
    };
    const Case cases[] = {
        {65, 90, 19, 20, 85, 90}, {125, 90, 21, 20, 105, 90},   {89, 66, 20, 19, 89, 86}, {89, 126, 20, 21, 89, 106},
        {65, 66, 19, 19, 85, 86}, {125, 126, 21, 21, 105, 106}, {69, 69, 20, 20, 69, 69}, {123, 124, 20, 20, 123, 124},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "walker " << c.walkerX << "," << c.walkerY);
        rove::RoveState s;
        std::iota(s.mazeCells.begin(), s.mazeCells.end(), int16_t(0));
        s.viewX = s.viewY = 20;
        s.walkerX = int16_t(c.walkerX);
        s.walkerY = int16_t(c.walkerY);
        const int16_t cell = rove::cellUnder(s, s.walkerX, s.walkerY);
        // scrollView reports whether it moved the window, so it is called until it has nothing
        // left to do. For walker x 65 the window goes from 20 to 19 and the walker 20 pixels right
        // to 85; at 69 nothing moves.
        while (rove::scrollView(s)) {
        }
        EXPECT_EQ(rove::cellUnder(s, s.walkerX, s.walkerY), cell);
        EXPECT_EQ(s.viewX, c.viewX);
        EXPECT_EQ(s.viewY, c.viewY);
        expectWalkerAt(s, c.movedX, c.movedY);
    }
}

// Columns of empty, disc and blue cells, all walkable, so that the window's
// columns tell which maze column they show.
TEST(WalkLoop, WalkingLeftPastTheBoundMovesTheWindow) {
    RoveFixture f;
    f.layMaze([](int x, int) { return x % 3; });
    f.s.viewX = 20;
    f.walk(repeated(left, 5));
    expectWalkerAt(f.s, 69, 90);
    EXPECT_EQ(f.s.viewX, 20);
    // The step from 69 to 65 crosses the bound; the scroll then adds 20, giving 85.
    f.walk({left});
    expectWalkerAt(f.s, 85, 90);
    EXPECT_EQ(f.s.viewX, 19);
    const int centreColour[] = {0, 3, 1};  // of values 0, 1, 2
    // Row 116 lies below the walker, which covers y 86 to 94, so it cannot hide a sample. For i =
    // -4 the maze column is 15, value 0, read at x 15.
    for (int i = -4; i <= 4; ++i)
        EXPECT_EQ(f.pixel(95 + 20 * i, 116), centreColour[(19 + i) % 3]) << "window column " << i;
}

// In an open maze the walker reaches each side of the ring; the window stops
// where its outer cells are the ring's last ones.
TEST(WalkLoop, WindowStaysInsideTheMazeAlongTheRing) {
    struct Run {
        KeyString key;
        int viewX, viewY, walkerX, walkerY;
    };
    const Run runs[] = {
        {right, 56, 5, 121, 90},
        {down, 56, 56, 121, 122},
        {left, 5, 56, 69, 122},
        {up, 5, 5, 69, 70},
    };
    // One fixture serves all four runs, so each starts in the corner where the last one ended and
    // the order of the table matters.
    RoveFixture f;
    f.layMaze([](int, int) { return 0; });
    for (const Run& run : runs) {
        // The longest run needs 268 steps: 51 window moves of 20 pixels plus 52 pixels on screen,
        // at 4 a step. The rest push against the ring.
        for (int step = 0; step < 300; ++step) {
            // With no idle polls the run ends at the poll after the key, once the step is done, so
            // the window is checked after every single step.
            f.walk({run.key}, 0);
            ASSERT_TRUE(f.s.viewX >= 4 && f.s.viewX <= 56 && f.s.viewY >= 4 && f.s.viewY <= 56)
                << "view " << f.s.viewX << "," << f.s.viewY;
            ASSERT_LT(rove::cellUnder(f.s, f.s.walkerX, f.s.walkerY), 3);
        }
        EXPECT_EQ(f.s.viewX, run.viewX);
        EXPECT_EQ(f.s.viewY, run.viewY);
        expectWalkerAt(f.s, run.walkerX, run.walkerY);
    }
}

TEST(EditCommandText, TakesLowercaseLettersAndBlanksUpToALimit) {
    struct Case {
        const char* what;
        std::vector<KeyString> keys;
        std::string text;
    };
    // The letters run a to z and then a to j; the limit of 35 keeps everything up to the second i
    // and drops the j.
    std::vector<KeyString> letters36;
    for (int i = 0; i < 36; ++i) letters36.push_back(KeyString(1, char('a' + i % 26)));
    std::vector<KeyString> full35ThenBlank = repeated("z", 35);
    full35ThenBlank.push_back(" ");
    const Case cases[] = {
        {"a backspace removes the last letter", {"a", "b", "c", backspace, "d"}, "abd"},
        {"a blank is taken", {"a", " ", "b"}, "a b"},
        {"backspace on the empty text", {backspace, "q"}, "q"},
        {"the 36th letter is refused", letters36, "abcdefghijklmnopqrstuvwxyzabcdefghi"},
        {"a blank beyond 35 is refused", full35ThenBlank, std::string(35, 'z')},
        {"capitals, digits and other keys are ignored",
         {"A", "Z", "0", "9", "`", "{", keys::characterKey(keys::enter), keys::characterKey(keys::tab), "", right,
          keys::extendedKey('a')},
         ""},
    };
    for (const Case& c : cases) {
        platform::Text text;
        for (const KeyString& key : c.keys) rove::editCommandText(text, key);
        EXPECT_EQ(text, c.text) << c.what;
    }
}

// The bottom row shows ">" and the text as it was before the latest key.
TEST(WalkLoop, CommandLineShowsEachKeyOnePollLater) {
    struct Case {
        int idlePolls;
        const char* shown;
    };
    for (const Case& c : {Case{0, ">a"}, Case{1, ">ab"}}) {
        RoveFixture f;
        // With no idle polls the run stops before the row is drawn again, so b is in commandText
        // but not yet on screen; one empty poll brings it up.
        f.walk({"a", "b"}, c.idlePolls);
        EXPECT_EQ(f.s.commandText, "ab");

        testing_support::ScreenFixture reference;
        reference.m.locateText(25, 1);
        reference.m.printText(c.shown, false);
        // Cuts out the last 8 pixel rows, 192 to 199, where text row 25 lies. Comparing them whole
        // also catches stray pixels after the text.
        const auto row = [](const platform::IndexedScreen& screen) {
            return std::vector<uint8_t>(screen.begin() + 192 * 320, screen.end());
        };
        EXPECT_EQ(row(f.m.picture()), row(reference.m.picture())) << c.shown;
    }
}

// The right key queued behind Escape must stay unused, which the unmoved walker shows. A normal
// end also tells Escape from the host's closed end when keys run out.
TEST(WalkLoop, EscapeEndsTheRunAtOnce) {
    RoveFixture f;
    EXPECT_EQ(f.walk({"h", "i", escape, right}), RunEnd::normal);
    EXPECT_EQ(f.s.commandText, "hi");
    expectWalkerAt(f.s, 89, 90);
}

// The walk allocates nothing: the command text's room is reserved at start-up,
// so a full line of typing and erasing never moves it.
TEST(WalkLoop, CommandTextStaysInTheStorageReservedAtStartUp) {
    RoveFixture f;
    ASSERT_GE(f.s.commandText.capacity(), rove::commandTextLimit);
    const char* storage = f.s.commandText.data();
    // Goes past both ends: 35 of the 40 letters fit and 5 are refused, then 35 backspaces empty
    // the text and 5 find nothing to remove.
    std::vector<KeyString> keys = repeated("w", 40);
    for (int i = 0; i < 40; ++i) keys.push_back(backspace);
    keys.insert(keys.end(), {"o", "k"});
    f.walk(keys);
    EXPECT_EQ(f.s.commandText, "ok");
    EXPECT_EQ(f.s.commandText.data(), storage);
}

}  // namespace
