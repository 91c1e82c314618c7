// One frame: the key table, the player's column of the cell kinds and the
// movement carried from frame to frame.
#include <gtest/gtest.h>

#include <optional>

#include "fief/frame_loop.h"
#include "platform/keys.h"
#include "world_fixture.h"

namespace {

using namespace fief;
using fief_testing::cellAt;
using fief_testing::Game;
using fief_testing::put;
using platform::keys::extendedKey;

// Cursor keys are two-byte strings, byte 0 and then a scan code, so they can't be confused with
// the one-character keys "8", "2", "4" and "6" that fire.
const platform::KeyString up = extendedKey(platform::keys::cursorUp), down = extendedKey(platform::keys::cursorDown),
                          left = extendedKey(platform::keys::cursorLeft),
                          right = extendedKey(platform::keys::cursorRight);

// Each row puts one cell at (2, 1), right of the player at (1, 1), and presses right for a single
// frame. Entering, the tiles shown, one counter, the movement state and the exit flag are then
// checked together, so a new cell kind needs only a new row.
TEST(CellKinds, ThePlayersStepIntoEachKind) {
    struct Case {
        const char* what;
        CellValues target;  // the cell right of the player
        bool enters;
        // For a cell that is not entered, this is compared with the map as it stands.
        CellValues after;  // the target once the player has left it again
        // Rows that name no item watch counter 0, which must stay 0.
        int item = 0;      // a counter to look at: its value before and after
        int16_t countBefore = 0, countAfter = 0;
        int16_t moveState = none, momentumDx = 0, momentumDy = 0;
        bool exits = false;
    };
    // The last two values of a cell mean something different for each kind. A transform
    // {transform, 3, wall, 8} takes its third value as the new kind and its fourth as the new
    // tile, giving {wall, 8, 0, 0}. Pickups and locks take the third as the item and the fourth as
    // the tile of the floor left behind. Item numbers wrap at 256, so 263 counts as item 7, yet
    // the cell keeps 263.
    const Case cases[] = {
        {"floor", {floor, 3, 0, 0}, true, {floor, 3, 0, 0}},
        {"slide", {slide, 3, 0, 0}, true, {slide, 3, 0, 0}, 0, 0, 0, sliding, 1, 0},
        {"conveyor along the row", {conveyor, 3, -2, 5}, true, {conveyor, 3, -2, 5}, 0, 0, 0, conveyorX, -2, 0},
        {"conveyor along the column", {conveyor, 3, 0, 1}, true, {conveyor, 3, 0, 1}, 0, 0, 0, conveyorY, 0, 1},
        {"transform, even into a wall", {transform, 3, wall, 8}, true, {wall, 8, 0, 0}},
        {"pickup", {pickup, 3, 7, 9}, true, {floor, 9, 7, 9}, 7, 0, 1},
        {"pickup of ammunition", {pickup, 3, 2, 9}, true, {floor, 9, 2, 9}, 2, 40, 41},
        {"pickup of an item beyond 255", {pickup, 3, 263, 9}, true, {floor, 9, 263, 9}, 7, 0, 1},
        {"portal to 100: floor", {portal, 3, 100, 4}, true, {portal, 3, 100, 4}},
        {"exit portal", {portal, 3, 101, 0}, true, {portal, 3, 101, 0}, 0, 0, 0, none, 0, 0, true},
        {"barrier", {barrier, 3, 0, 0}, false, {barrier, 3, 0, 0}},
        {"breakable", {breakable, 3, 0, 0}, false, {breakable, 3, 0, 0}},
        {"wall", {wall, 3, 0, 0}, false, {wall, 3, 0, 0}},
        {"lock with the item", {lock, 3, 5, 6}, true, {floor, 6, 5, 6}, 5, 2, 1},
        {"lock of ammunition", {lock, 3, 2, 6}, true, {floor, 6, 2, 6}, 2, 40, 39},
        {"lock without the item", {lock, 3, 5, 6}, false, {lock, 3, 5, 6}, 5, 0, 0},
        {"pushable that cannot move", {pushable, 3, 8, 4}, false, {pushable, 3, 8, 4}},
        {"pushable that moves", {pushable, 3, 0, 4}, true, {floor, 4, 0, 4}},
        {"code 12", {12, 3, 0, 0}, true, {12, 3, 0, 0}},
        {"code -3", {-3, 3, 0, 0}, true, {-3, 3, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game g;
        put(g.s, 2, 1, c.target);
        g.start();
        g.s.itemCount[c.item] = c.countBefore;
        g.frame(right);
        EXPECT_EQ(g.player(), c.enters ? std::pair(2, 1) : std::pair(1, 1));
        EXPECT_EQ(g.shownTile(2, 1), c.enters ? playerTile : c.target[tilePlane]);
        EXPECT_EQ(g.shownTile(1, 1), c.enters ? fief_testing::floorTile : playerTile);
        EXPECT_EQ(g.s.itemCount[c.item], c.countAfter);
        EXPECT_EQ(g.s.moveState, c.moveState);
        EXPECT_EQ(g.s.momentumDx, c.momentumDx);
        EXPECT_EQ(g.s.momentumDy, c.momentumDy);
        EXPECT_EQ(g.s.exitRequested, c.exits ? 1 : 0);
        // While the player stands there, the map holds the player's own cell. Swapping actor 0 out
        // brings back the cell underneath, which is the one to compare.
        if (c.enters) swapActorCell(g.s, 0);
        EXPECT_EQ(cellAt(g.s, 2, 1), c.after);
    }
}

// Using the last of an item must also clear the readied slot, or it would go on naming an item
// whose count is 0.
TEST(CellKinds, ALockOfTheReadiedItemUnreadiesItWhenTheLastIsUsed) {
    Game g;
    put(g.s, 2, 1, {lock, 3, 5, 6});
    g.start();
    g.s.itemCount[5] = 1;
    g.s.itemCount[readiedItem] = 5;
    g.frame(right);
    EXPECT_EQ(g.player(), std::pair(2, 1));
    EXPECT_EQ(g.s.itemCount[5], 0);
    EXPECT_EQ(g.s.itemCount[readiedItem], 0);
}

TEST(CellKinds, BumpingAnActorSignalsIt) {
    Game g;
    put(g.s, 2, 1, {actor, 30, 0, 0});
    g.start();
    g.frame(right);
    EXPECT_EQ(g.player(), std::pair(1, 1));
    EXPECT_EQ(g.s.actorSignal[2], 1);
}

// The portal's third and fourth values are the destination's column and row, here (10, 12).
TEST(CellKinds, APortalLandsOnItsDestinationOnceThatIsFree) {
    Game g;
    put(g.s, 2, 1, {portal, 3, 10, 12});
    put(g.s, 10, 12, {barrier, 4, 0, 0});
    g.start();
    g.frame(right);
    EXPECT_EQ(g.player(), std::pair(2, 1));  // destination blocked: onto the portal itself

    put(g.s, 10, 12, {slide, 4, 0, 0});
    g.frame();  // standing still, the portal underneath is the target
    EXPECT_EQ(g.player(), std::pair(10, 12));
    EXPECT_EQ(g.shownTile(10, 12), playerTile);
    EXPECT_EQ(g.shownTile(2, 1), 3);
    EXPECT_EQ(g.s.moveState, none);  // a slide entered with a zero step does not slide
}

// Counters and positions are 16-bit, so 32767 is the last value that fits and one more must end
// the run, not wrap to a negative number.
TEST(CellKinds, ACounterOrAPositionBeyondSixteenBitsEndsTheRunWithOverflow) {
    Game pickupGame;
    put(pickupGame.s, 2, 1, {pickup, 3, 7, 9});
    pickupGame.start();
    pickupGame.s.itemCount[7] = 32767;
    EXPECT_EQ(testing_support::errorOf([&] { pickupGame.frame(right); }), platform::msg::overflow);

    Game beltGame;
    put(beltGame.s, 1, 1, {conveyor, 3, 32767, 0});
    beltGame.start();
    // This frame only loads the belt's step of 32767. The next one adds it to column 1, and 32768
    // no longer fits.
    beltGame.frame();
    EXPECT_EQ(testing_support::errorOf([&] { beltGame.frame(); }), platform::msg::overflow);
}

// A belt acts in two stages: one frame reads the cell under the player and sets the movement
// state, and the following frame makes the step. The plain floor at (2, 1) then clears the state.
TEST(Movement, AConveyorCarriesAStandingPlayerFromTheNextFrame) {
    Game g;
    put(g.s, 1, 1, {conveyor, 3, 1, 0});
    g.start();
    g.frame();
    EXPECT_EQ(g.player(), std::pair(1, 1));
    EXPECT_EQ(g.s.moveState, conveyorX);
    g.frame();
    EXPECT_EQ(g.player(), std::pair(2, 1));
    EXPECT_EQ(g.s.moveState, none);
}

// A row key here is one that changes the row, up or down. It replaces the belt's step instead of
// adding to it: up from (5, 5) ends at (5, 4), not (6, 4).
TEST(Movement, ARowKeyLeavesARowBeltAndAColumnKeyIsOverruled) {
    for (const auto& [key, expected] :
         {std::pair{up, std::pair(5, 4)}, {down, std::pair(5, 6)}, {left, std::pair(6, 5)}, {right, std::pair(6, 5)}}) {
        Game g;
        for (int x = 4; x <= 6; ++x) put(g.s, x, 5, {conveyor, 3, 1, 0});
        g.start();
        g.placePlayer(5, 5);
        // Without this keyless frame the belt would not yet be carrying the player when the key
        // arrives.
        g.frame();
        g.frame(key);
        EXPECT_EQ(g.player(), expected);
    }
}

// The belt's step down is dropped, so the player ends at (2, 1) and not at (2, 2).
TEST(Movement, AColumnBeltGivesWayToAColumnKey) {
    Game g;
    put(g.s, 1, 1, {conveyor, 3, 0, 1});
    g.start();
    g.frame();
    g.frame(right);
    EXPECT_EQ(g.player(), std::pair(2, 1));
}

TEST(Movement, ASlideOverrulesKeysUntilItIsBlocked) {
    Game g;
    for (int x = 2; x <= 4; ++x) put(g.s, x, 3, {slide, 3, 0, 0});
    put(g.s, 5, 3, {wall, 4, 0, 0});
    put(g.s, 1, 2, {floor, 1, 0, 0});
    g.start();
    g.frame(down);
    g.frame(down);
    g.frame(right);  // onto (2, 3): sliding right
    g.frame(up);
    EXPECT_EQ(g.player(), std::pair(3, 3));
    g.frame("8");  // fire up from (3, 3); the slide goes on in the same frame
    EXPECT_EQ(g.player(), std::pair(4, 3));
    EXPECT_EQ(g.s.itemCount[ammunitionItem], 39);
    g.frame();  // the wall blocks the slide, which ends there
    EXPECT_EQ(g.player(), std::pair(4, 3));
    EXPECT_EQ(g.s.moveState, none);
    // The player still stands on a slide cell, but with the state back at none the key counts
    // again.
    g.frame(down);
    EXPECT_EQ(g.player(), std::pair(4, 4));
}

TEST(Keys, TheKeyTable) {
    struct Case {
        const char* what;
        platform::KeyString key;
        std::pair<int, int> at;
        int16_t ammunition;
    };
    // The second byte of cursor up is "H" and that of cursor down is "P", so a plain "H" must not
    // move the player and cursor down must not open the pause screen.
    const Case cases[] = {
        {"cursor up", up, {5, 4}, 40},     {"cursor down, not pause", down, {5, 6}, 40},
        {"cursor left", left, {4, 5}, 40}, {"cursor right", right, {6, 5}, 40},
        {"fire up", "8", {5, 5}, 39},      {"fire down", "2", {5, 5}, 39},
        {"fire left", "4", {5, 5}, 39},    {"fire right", "6", {5, 5}, 39},
        {"another key", "H", {5, 5}, 40},  {"another two-byte key", extendedKey(platform::keys::home), {5, 5}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game g;
        g.start();
        // Away from the ring, all four neighbours are free to step onto.
        g.placePlayer(5, 5);
        g.frame(c.key);
        EXPECT_EQ(g.player(), c.at);
        EXPECT_EQ(g.s.itemCount[ammunitionItem], c.ammunition);
    }
}

TEST(Keys, EscapeStopsInTheMiddleOfTheFrame) {
    Game g;
    g.start();
    g.host.idleAllowed = 0;
    // Stays empty if the frame returns normally, so a missing stop fails the comparison below.
    std::optional<platform::RunEnd::Kind> ended;
    try {
        g.frame(std::string(1, platform::keys::escape));
    } catch (const platform::RunEnd& end) {
        ended = end.kind;
    }
    EXPECT_EQ(ended, platform::RunEnd::stop);
    EXPECT_EQ(g.s.palettePhase, 0);  // the frame went no further
    // The player's cell is still in the map, as kind actor.
    EXPECT_EQ(cellAt(g.s, 1, 1)[kindPlane], actor);
}

}  // namespace
