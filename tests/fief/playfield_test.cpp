// The playfield on the screen: each cell's tile at its place, the cells a paste
// is refused for, named for the world's author, and empty tiles.
#include "fief/playfield.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "world_fixture.h"

namespace {

using namespace fief;
using fief_testing::Game;
using fief_testing::put;

const platform::KeyString left = platform::keys::extendedKey(platform::keys::cursorLeft);

TEST(Drawing, ACellShowsItsTileByTheLowEightBitsOfTheTileNumber) {
    Game g;
    put(g.s, 7, 8, {floor, 258, 0, 0});
    put(g.s, 31, 19, {floor, 99, 0, 0});
    g.start();
    EXPECT_EQ(g.shownTile(7, 8), 2);
    EXPECT_EQ(g.shownTile(31, 19), 99);
    EXPECT_EQ(g.m.picture()[70 + 80 * 320], 2);  // top-left pixel at (10x, 10y)
    EXPECT_EQ(g.m.picture()[79 + 89 * 320], 2);
    EXPECT_EQ(g.m.picture()[80 + 89 * 320], fief_testing::floorTile);
}

TEST(Drawing, AMoverOnTheRingEndsTheRunNamingTheCellAndTheMover) {
    Game g;
    put(g.s, -1, 1, {floor, 1, 0, 0});  // a ring that does not stop the player
    g.start();
    g.frame(left);
    try {
        g.frame(left);
        FAIL() << "the player was drawn off the screen";
    } catch (const platform::MachineError& error) {
        EXPECT_EQ(error.message, platform::msg::illegalFunctionCall);
        EXPECT_NE(error.detail.find("WORLD.000"), std::string::npos) << error.detail;
        EXPECT_NE(error.detail.find("(-1, 1)"), std::string::npos) << error.detail;
        EXPECT_NE(error.detail.find("the player"), std::string::npos) << error.detail;
    }
}

// An empty tile is pasted like any empty block: it draws nothing, and only at
// column 0 or row 0 (a far corner of -1) is the paste refused. Either way its
// author hears of it once, whatever number of cells show it.
TEST(Drawing, AnEmptyTileDrawsNothingOrIsRefusedAtColumnOrRowZero) {
    struct Case {
        const char* what;
        int x, y;
        int16_t widthBits, height;
        bool refused;
    };
    const Case cases[] = {
        {"0 x 0 inside the playfield", 3, 3, 0, 0, false}, {"0 x 0 at the bottom-right cell", 31, 19, 0, 0, false},
        {"10 wide, 0 high", 3, 3, 80, 0, false},           {"0 wide, 10 high", 3, 3, 0, 10, false},
        {"0 x 0 in column 0", 0, 3, 0, 0, true},           {"0 x 0 in row 0", 3, 0, 0, 0, true},
        {"0 wide in column 0", 0, 3, 0, 10, true},
    };
    constexpr int16_t marked = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game g;
        put(g.s, c.x, c.y, {floor, 77, 0, 0});
        put(g.s, 5, 5, {floor, 77, 0, 0});  // a second cell showing it
        g.s.tileImages[tileStart(77)] = c.widthBits;
        g.s.tileImages[tileStart(77) + 1] = c.height;
        testing::internal::CaptureStderr();
        const platform::MachineError error = testing_support::failureOf([&] {
            g.start();
            g.m.drawLine(0, 0, 319, 199, marked, platform::solidStyle, platform::filledBoxKind);
            drawPlayfield(g.m, g.s);
        });
        const std::string notes = testing::internal::GetCapturedStderr();
        const std::string note = "fief: WORLD.TIL: tile 77 is empty";
        EXPECT_EQ(notes.find(note), notes.rfind(note)) << notes;
        if (c.refused) {
            EXPECT_EQ(error.message, platform::msg::illegalFunctionCall);
            EXPECT_TRUE(error.detail.starts_with("WORLD.TIL: tile 77, shown by cell (" + std::to_string(c.x) + ", " +
                                                 std::to_string(c.y) + ")"))
                << error.detail;
            EXPECT_NE(notes.find(note), std::string::npos) << notes;
        } else {
            EXPECT_EQ(error.message, "no error") << error.detail;
            EXPECT_EQ(g.shownTile(c.x, c.y), marked);
            EXPECT_EQ(g.shownTile(5, 5), marked);
            EXPECT_EQ(g.shownTile(6, 5), fief_testing::floorTile);
            EXPECT_NE(
                notes.find(note + " (" + std::to_string(c.widthBits / 8) + " x " + std::to_string(c.height) + ")"),
                std::string::npos)
                << notes;
        }
    }
}

}  // namespace
