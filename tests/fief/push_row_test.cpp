// Pushing rows: which rows move in which direction, and what a moved row
// leaves in the map and on the picture.
#include <gtest/gtest.h>

#include <vector>

#include "fief/push_row.h"
#include "world_fixture.h"

namespace {

using namespace fief;
using fief_testing::cellAt;
using fief_testing::Game;

// The four values are kind, tile and two arguments. For a pushable the third holds the bits of the
// directions it refuses, and the fourth is the tile beneath it, which shows again once the block
// has moved off.
CellValues block(int16_t forbidden, int16_t tile = 40, int16_t ground = 41) {
    return {pushable, tile, forbidden, ground};
}
CellValues ground(int16_t tile) { return {floor, tile, 0, 0}; }

struct PushTest : ::testing::Test {
    Game g;
    PushTest() { g.start(); }

    // Lays `row` from (10, 10) along the step, pushes, and tells whether the row moved.
    bool push(const std::vector<CellValues>& row, int dx, int dy) {
        // Multiplying k by the step spaces the row as the push walks it: with a step of (2, 0) the
        // second cell lies at (12, 10), not (11, 10).
        for (size_t k = 0; k < row.size(); ++k) fief_testing::put(g.s, 10 + int(k) * dx, 10 + int(k) * dy, row[k]);
        g.s.targetX = 10;
        g.s.targetY = 10;
        g.s.stepDx = int16_t(dx);
        g.s.stepDy = int16_t(dy);
        const auto before = g.s.worldMap;
        pushRow(g.m, g.s);
        // pushRow answers through the step itself, zeroing it when the row is blocked, so a case
        // that gives a zero step counts as blocked too.
        const bool moved = g.s.stepDx != 0 || g.s.stepDy != 0;
        if (moved) {
            EXPECT_EQ(g.s.stepDx, dx);
            EXPECT_EQ(g.s.stepDy, dy);
        } else {
            EXPECT_EQ(g.s.worldMap, before) << "a blocked push changed the map";
        }
        return moved;
    }
};

TEST_F(PushTest, BlockBlockFloorMovesBothBlocksAndUncoversTheGround) {
    // Kind, tile and third value travel with a block, while the fourth belongs to the place: 43
    // stays in column 11, and column 12 takes the floor's own tile 44. The freed cell changes only
    // kind and tile, so its 2 and 41 remain.
    ASSERT_TRUE(push({block(2, 40, 41), block(4, 42, 43), ground(44)}, 1, 0));
    EXPECT_EQ(cellAt(g.s, 10, 10), (CellValues{floor, 41, 2, 41}));
    EXPECT_EQ(cellAt(g.s, 11, 10), (CellValues{pushable, 40, 2, 43}));
    EXPECT_EQ(cellAt(g.s, 12, 10), (CellValues{pushable, 42, 4, 44}));
    // The moved cells are drawn; the freed one waits for the mover entering it.
    EXPECT_EQ(g.shownTile(11, 10), 40);
    EXPECT_EQ(g.shownTile(12, 10), 42);
    EXPECT_EQ(g.shownTile(10, 10), fief_testing::floorTile);
}

TEST_F(PushTest, APickupInTheRowMovesAlongWithItsItem) {
    ASSERT_TRUE(push({block(0, 40, 41), {pickup, 50, 7, 51}, ground(44)}, 0, 1));
    EXPECT_EQ(cellAt(g.s, 10, 10), (CellValues{floor, 41, 0, 41}));
    EXPECT_EQ(cellAt(g.s, 10, 11), (CellValues{pushable, 40, 0, 51}));
    EXPECT_EQ(cellAt(g.s, 10, 12), (CellValues{pickup, 50, 7, 44}));  // leaves the floor it lies on
}

TEST_F(PushTest, ForbiddenDirectionsAndWhatLiesBehindTheRow) {
    struct Case {
        const char* what;
        std::vector<CellValues> row;
        int dx, dy;
        bool moves;
    };
    // The tested bits fit the number (3 dx + dy + 3) / 2 with the fraction dropped: left 0, up 1,
    // down 2, right 3, so right tests the value 8. A step of (2, 0) gives 4, the value 16; (9, 0)
    // gives 15, the sign bit; (10, 0) gives 16, beyond a 16-bit argument.
    const Case cases[] = {
        {"15 forbids left", {block(15), ground(1)}, -1, 0, false},
        {"15 forbids up", {block(15), ground(1)}, 0, -1, false},
        {"15 forbids down", {block(15), ground(1)}, 0, 1, false},
        {"15 forbids right", {block(15), ground(1)}, 1, 0, false},
        {"8 forbids right", {block(8), ground(1)}, 1, 0, false},
        {"8 allows left", {block(8), ground(1)}, -1, 0, true},
        {"8 allows up", {block(8), ground(1)}, 0, -1, true},
        {"8 allows down", {block(8), ground(1)}, 0, 1, true},
        {"the second block's bits stop the row", {block(0), block(1), ground(1)}, -1, 0, false},
        {"a conveyor's step of +2 tests bit 16", {block(16), ground(1)}, 2, 0, false},
        {"bit 16 allows one cell right", {block(16), ground(1)}, 1, 0, true},
        {"a step of (0, -2) tests bit 1", {block(1), ground(1)}, 0, -2, false},
        {"a step of (-2, 0) forbids nothing", {block(-1), ground(1)}, -2, 0, true},
        {"a step of (0, 9) tests bit 64", {block(64), ground(1)}, 0, 9, false},
        {"a step of (9, 0) tests bit 15, argA's sign", {block(INT16_MIN), ground(1)}, 9, 0, false},
        {"a step of (10, 0), code 16, forbids nothing", {block(-1), ground(1)}, 10, 0, true},
        {"only into floor: slide", {block(0), {slide, 3, 0, 0}}, 1, 0, false},
        {"only into floor: conveyor", {block(0), {conveyor, 3, 1, 0}}, 1, 0, false},
        {"only into floor: wall", {block(0), {wall, 3, 0, 0}}, 1, 0, false},
        {"only into floor: an actor's cell", {block(0), {actor, 30, 2, 0}}, 1, 0, false},
        {"only into floor: a code beyond the table", {block(0), {12, 3, 0, 0}}, 1, 0, false},
        {"a zero step is blocked", {block(0)}, 0, 0, false},
    };
    for (const Case& c : cases) {
        // Each case needs an untouched map, or blocks left by an earlier push would join its row.
        // Only the state is renewed; the picture keeps old tiles, which no case here looks at.
        Game fresh;
        g.s = fresh.s;
        EXPECT_EQ(push(c.row, c.dx, c.dy), c.moves) << c.what;
    }
}

TEST_F(PushTest, APushLeavingTheMapMeetsAWall) {
    fief_testing::put(g.s, 32, 10, {floor, 1, 0, 0});  // a ring that does not stop the row
    g.s.targetX = 31;
    g.s.targetY = 10;
    fief_testing::put(g.s, 31, 10, block(0));
    // From column 31 a step of 2 passes over the ring's column 32, so the floor laid there cannot
    // decide the result.
    g.s.stepDx = 2;
    g.s.stepDy = 0;
    pushRow(g.m, g.s);  // (33, 10) lies outside the stored map
    EXPECT_EQ(g.s.stepDx, 0);
    EXPECT_EQ(cellKind(g.s, 31, 10), pushable);
}

}  // namespace
