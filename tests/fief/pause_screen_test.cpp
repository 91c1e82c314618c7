// The pause and inventory screen: its panel, bars, icons and grid, its texts
// and the ready line, the selection's moves and wraps, readying, going back
// and quitting.
#include <gtest/gtest.h>

#include <string>

#include "fief/pause_screen.h"
#include "platform/keys.h"
#include "script_fixture.h"

namespace {

using namespace script_testing;
using platform::KeyString;
namespace keys = platform::keys;

constexpr int textColumn = 7;

int pixel(const platform::IndexedScreen& picture, int x, int y) { return picture[y * platform::screenWidth + x]; }

const KeyString enterKey(1, keys::enter), escapeKey(1, keys::escape);
KeyString scan(uint8_t code) { return keys::extendedKey(code); }

// A started world without actors; each item shows tile 100 + its number (mod 256).
struct Pause : ActorWorld {
    Pause() {
        for (int n = 0; n < 256; ++n) s.itemTable[n] = int16_t((100 + n) % 256);
        start();
    }
    // The screen with these keys; a "p" behind them goes back to the game.
    void run(std::initializer_list<KeyString> typed) {
        host.keys.assign(typed.begin(), typed.end());
        host.keys.push_back("p");
        fief::runPauseScreen(m, s);
    }
    const platform::IndexedScreen& firstWait() const { return host.keyWaitPictures.front(); }
};

TEST(PauseScreen, PanelIconsAndGrid) {
    Pause p;
    p.s.itemCount[3] = 1;    // row 0, column 0
    p.s.itemCount[102] = 2;  // row 4, column 19
    p.s.itemCount[50] = 0;
    p.run({});
    const auto& shown = p.firstWait();
    EXPECT_EQ(pixel(shown, 43, 34), 0);
    EXPECT_EQ(pixel(shown, 42, 34), floorTile);
    for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(pixel(shown, 44 + d, 100), 223) << d;
        EXPECT_EQ(pixel(shown, 274 - d, 100), 223) << d;
    }
    for (int y : {52, 53, 98, 99}) EXPECT_EQ(pixel(shown, 150, y), 223) << y;
    for (int b = 0; b < 12; ++b) {
        EXPECT_EQ(pixel(shown, 48, 39 + b), 231 - b % 8) << b;
        EXPECT_EQ(pixel(shown, 270, 39 + b), 232 + (b + 4) % 8) << b;
    }
    // icons over the gradients
    EXPECT_EQ(pixel(shown, 49, 40), 101);
    EXPECT_EQ(pixel(shown, 58, 49), 101);
    EXPECT_EQ(pixel(shown, 260, 40), 102);
    // the grid: filled cells only
    EXPECT_EQ(pixel(shown, 50, 103), 103);
    EXPECT_EQ(pixel(shown, 50 + 11 * 19 + 9, 103 + 11 * 4 + 9), 202);
    EXPECT_EQ(pixel(shown, 50 + 11 * 7 + 5, 103 + 11 * 2 + 5), 0);
    // the selection frame in colour 224 around (0, 0)
    EXPECT_EQ(pixel(shown, 49, 102), 224);
    EXPECT_EQ(pixel(shown, 60, 113), 224);
    // gone again
    EXPECT_EQ(p.shownTile(10, 10), floorTile);
    EXPECT_EQ(p.s.pauseResult, 0);
}

TEST(PauseScreen, BarsInTheirArea) {
    struct Case {
        int16_t health, ammunition;
        int healthEnd, ammunitionStart;  // screen columns; −1: no bar
    };
    const Case cases[] = {
        {180, 40, 239, 219},
        {0, 0, 60, -1},  // only the first column of health shows
        {-30, 1, 60, 258},
        {500, 300, 258, 60},  // clipped to the area
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.health << " " << c.ammunition);
        Pause p;
        p.s.itemCount[1] = c.health;
        p.s.itemCount[2] = c.ammunition;
        p.run({});
        const auto& shown = p.firstWait();
        for (int b = 0; b < 3; ++b) {
            EXPECT_EQ(pixel(shown, 60, 41 + b), 229 - b);
            EXPECT_EQ(pixel(shown, c.healthEnd, 41 + b), 229 - b);
            if (c.healthEnd < 258) {
                EXPECT_EQ(pixel(shown, c.healthEnd + 1, 41 + b), 0);
            }
            EXPECT_NE(pixel(shown, 259, 41 + b), 229 - b);
            EXPECT_EQ(pixel(shown, 258, 46 + b), c.ammunitionStart < 0 ? 0 : 236 + b);
            if (c.ammunitionStart >= 0) {
                EXPECT_EQ(pixel(shown, c.ammunitionStart, 46 + b), 236 + b);
                if (c.ammunitionStart > 60) {
                    EXPECT_EQ(pixel(shown, c.ammunitionStart - 1, 46 + b), 0);
                }
            }
        }
        EXPECT_EQ(p.m.graphicsState().right, 319);  // the whole screen again
    }
}

TEST(PauseScreen, Texts) {
    Pause p;
    p.run({});
    const auto& shown = p.firstWait();
    EXPECT_TRUE(rowShows(shown, 8, textColumn, "       Game paused...       "));
    EXPECT_TRUE(rowShows(shown, 9, textColumn, Text(28, ' ')));
    EXPECT_TRUE(rowShows(shown, 10, textColumn, "Press P to play or Q to quit"));
    EXPECT_TRUE(rowShows(shown, 11, textColumn, Text(28, ' ')));
    EXPECT_TRUE(rowShows(shown, 12, textColumn, "Press Enter to ready an item"));
}

// The count stands left-aligned in a field of three, without the first
// character of its text: the blank of a positive number, the sign of a
// negative one; the icon
// lies in the two blanks after "Ready:".
TEST(PauseScreen, ReadyLine) {
    struct Case {
        int16_t count;
        const char* shown;
    };
    for (const Case& c :
         {Case{7, "x7      Enter:change"}, Case{42, "x42     Enter:change"}, Case{1234, "x123    Enter:change"},
          Case{-5, "x5      Enter:change"}, Case{-20, "x20     Enter:change"}, Case{0, "x0      Enter:change"}}) {
        SCOPED_TRACE(c.count);
        Pause p;
        p.s.itemCount[0] = 5;
        p.s.itemCount[5] = c.count;
        p.run({});
        const auto& shown = p.firstWait();
        EXPECT_TRUE(rowShows(shown, 12, textColumn, "Ready:"));
        EXPECT_TRUE(rowShows(shown, 12, textColumn + 8, c.shown));
        EXPECT_EQ(pixel(shown, 97, 88), 105);
        EXPECT_EQ(pixel(shown, 106, 97), 105);
    }
}

TEST(PauseScreen, EnterReadiesTheSelectedItemOnly) {
    Pause p;
    p.s.itemCount[4] = 3;  // row 0, column 1
    p.s.itemCount[0] = 0;
    p.run({enterKey, scan(keys::cursorRight), enterKey});
    ASSERT_EQ(p.host.keyWaitPictures.size(), 4u);
    // on the empty cell nothing changes
    EXPECT_TRUE(rowShows(p.host.keyWaitPictures[1], 12, textColumn, "Press Enter to ready an item"));
    EXPECT_EQ(p.s.itemCount[0], 4);
    const auto& readied = p.host.keyWaitPictures[3];
    EXPECT_TRUE(rowShows(readied, 12, textColumn + 8, "x3      Enter:change"));
    EXPECT_EQ(pixel(readied, 100, 90), 104);

    // readying another item prints its line and icon over the first
    Pause again;
    again.s.itemCount[4] = 3;
    again.s.itemCount[23] = 12;  // row 1, column 0
    again.s.itemCount[0] = 4;
    again.run({scan(keys::cursorDown), enterKey});
    EXPECT_EQ(again.s.itemCount[0], 23);
    EXPECT_TRUE(rowShows(again.host.keyWaitPictures[2], 12, textColumn + 8, "x12     Enter:change"));
    EXPECT_EQ(pixel(again.host.keyWaitPictures[2], 100, 90), 123);
}

TEST(PauseScreen, SelectionMovesAndWraps) {
    struct Case {
        int column, row;
        KeyString key;
        int endColumn, endRow;
    };
    const Case cases[] = {
        {0, 0, scan(keys::cursorLeft), 19, 0},
        {19, 2, scan(keys::cursorRight), 0, 2},
        {3, 0, scan(keys::cursorUp), 3, 4},
        {3, 4, scan(keys::cursorDown), 3, 0},
        {0, 0, scan(keys::home), 19, 4},
        {19, 0, scan(keys::pageUp), 0, 4},
        {0, 4, scan(keys::end), 19, 0},
        {19, 4, scan(keys::pageDown), 0, 0},
        {5, 2, scan(keys::functionKeyScan(1)), 5, 2},
        {5, 2, "x", 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << "," << c.row << " scan " << keys::scanCodeOf(c.key));
        Pause p;
        p.s.inventoryColumn = int16_t(c.column);
        p.s.inventoryRow = int16_t(c.row);
        p.run({c.key});
        EXPECT_EQ(p.s.inventoryColumn, c.endColumn);
        EXPECT_EQ(p.s.inventoryRow, c.endRow);
        // the frame moved with it: off at the old cell, on at the new one
        const auto& moved = p.host.keyWaitPictures[1];
        EXPECT_EQ(pixel(moved, 49 + 11 * c.endColumn, 102 + 11 * c.endRow), 224);
        if (c.endColumn != c.column || c.endRow != c.row) {
            EXPECT_EQ(pixel(moved, 49 + 11 * c.column + 5, 102 + 11 * c.row), 0);
        }
    }
}

TEST(PauseScreen, SelectionIsKeptForTheNextPause) {
    Pause p;
    p.run({scan(keys::cursorRight), scan(keys::cursorDown)});
    p.host.keyWaitPictures.clear();
    p.run({});
    EXPECT_EQ(pixel(p.firstWait(), 49 + 11, 102 + 11), 224);
}

TEST(PauseScreen, WaysOut) {
    for (const KeyString& key : {escapeKey, KeyString("P"), KeyString("p")}) {
        SCOPED_TRACE(key);
        Pause p;
        p.host.keys = {key};
        fief::runPauseScreen(p.m, p.s);
        EXPECT_EQ(p.s.pauseResult, 0);
        EXPECT_EQ(p.shownTile(15, 10), floorTile);
    }
    for (const KeyString& key : {KeyString("Q"), KeyString("q")}) {
        SCOPED_TRACE(key);
        Pause p;
        p.host.keys = {key, "x"};  // the second ends the game-over screen's key wait
        try {
            fief::runPauseScreen(p.m, p.s);
            ADD_FAILURE() << "the game did not end";
        } catch (const platform::RunEnd& end) {
            EXPECT_EQ(end.kind, platform::RunEnd::normal);
        }
        EXPECT_EQ(p.s.pauseResult, -1);
        EXPECT_EQ(p.shownTile(2, 18), floorTile);  // redrawn before the lettering
    }
    // Page Down is byte 0 and "Q": it moves the selection, it does not quit
    Pause p;
    p.run({scan(keys::pageDown)});
    EXPECT_EQ(p.s.pauseResult, 0);
    EXPECT_EQ(p.s.inventoryRow, 1);
}

}  // namespace
