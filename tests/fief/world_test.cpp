// The map's cells inside and outside their storage, the player's start, the
// registration of the actors, and a mover's exchange with its cell.
#include <gtest/gtest.h>

#include "fief/world.h"
#include "world_fixture.h"

namespace {

using namespace fief;
using fief_testing::cellAt;
using fief_testing::put;

// Each test lays special cells into a blank world, runs the start-up steps and then reads the map
// planes and the actor tables. Entry 0 of those tables is the player as it moves, while
// registration numbers the actor cells it finds from 1, the player's own included. The player must
// therefore be placed before the actors are registered. A cell's four values are kind, tile, argA
// and argB, and an actor on the map hides the values kept for it in actorCarried.
struct WorldTest : ::testing::Test {
    FiefState s;
    WorldTest() { fief_testing::blankWorld(s); }
    void startAndRegister() {
        placePlayerAtStart(s);
        registerActors(s);
    }
};

TEST_F(WorldTest, RingCellsAreStoredAndCellsBeyondReadAsWallsThatDropWrites) {
    put(s, -1, -1, {floor, 7, 8, 9});
    put(s, 32, 20, {slide, 3, 4, 5});
    EXPECT_EQ(cellAt(s, -1, -1), (CellValues{floor, 7, 8, 9}));
    EXPECT_EQ(cellAt(s, 32, 20), (CellValues{slide, 3, 4, 5}));
    EXPECT_EQ(s.worldMap[0], floor);  // (−1, −1) is word 0 of plane 0

    // The first four points lie just past the ring, which spans −1 … 32 by −1 … 20; the last takes
    // the 16-bit extremes, where careless index arithmetic would overflow.
    for (auto [x, y] : {std::pair{-2, 0}, {33, 5}, {4, -2}, {4, 21}, {-32768, 32767}}) {
        // The accessors give something assignable even out here, so a write needs no range check
        // by the caller, but it must leave no trace for the next read.
        cellKind(s, x, y) = floor;
        mapValue(s, argAPlane, x, y) = 99;
        EXPECT_EQ(cellAt(s, x, y), (CellValues{wall, 0, 0, 0})) << x << ", " << y;
    }
    const FiefState& view = s;
    EXPECT_EQ(cellKind(view, 40, 40), wall);
}

TEST_F(WorldTest, NumbersFromFilesIndexTablesByTheirLowEightBits) {
    // 263 = 256 + 7 lands on entry 7, and −1 has all low bits set, so it lands on 255.
    itemCounter(s, 263) = 5;
    EXPECT_EQ(s.itemCount[7], 5);
    EXPECT_EQ(&itemCounter(s, -1), &s.itemCount[255]);
    EXPECT_EQ(tileStart(258), tileStart(2));
    s.itemTable[4] = 44;
    EXPECT_EQ(itemTile(s, 260), 44);
}

TEST_F(WorldTest, ThePlayerStartsOnOneOneCarryingTheGroundThere) {
    put(s, 1, 1, {slide, 9, 3, 4});
    placePlayerAtStart(s);
    EXPECT_EQ(cellAt(s, 1, 1), (CellValues{actor, playerTile, 0, 0}));
    EXPECT_EQ(s.actorCarried[0], (CellValues{slide, 9, 3, 4}));
    EXPECT_EQ(s.itemCount[healthItem], 180);
    EXPECT_EQ(s.itemCount[ammunitionItem], 40);
}

TEST_F(WorldTest, ActorsAreNumberedColumnByColumnAndThePlayersCellAmongThem) {
    // script number in argA, the floor's tile to leave behind in argB
    put(s, 0, 5, {actor, 30, 11, 51});
    put(s, 1, 0, {actor, 31, 12, 52});
    put(s, 1, 3, {actor, 32, 13, 53});
    put(s, 2, 0, {actor, 33, 14, 54});
    startAndRegister();

    ASSERT_EQ(s.actorCount, 5);
    struct Expected {
        int x, y, script, ground;
    };
    // The scan runs down y within each x, so the player on (1, 1) comes third. Its script and
    // ground are 0 because placing it cleared argA and argB.
    const Expected entries[] = {{0, 5, 11, 51}, {1, 0, 12, 52}, {1, 1, 0, 0}, {1, 3, 13, 53}, {2, 0, 14, 54}};
    for (int n = 1; n <= 5; ++n) {
        const Expected& e = entries[n - 1];
        SCOPED_TRACE(n);
        EXPECT_EQ(s.actorX[n], e.x);
        EXPECT_EQ(s.actorY[n], e.y);
        EXPECT_EQ(s.actorScript[n], e.script);
        EXPECT_EQ(s.actorCarried[n], (CellValues{floor, int16_t(e.ground), 0, 0}));
        // Registration reuses argA: the script number moves to actorScript and the cell now holds
        // the actor's own number.
        EXPECT_EQ(mapValue(s, argAPlane, e.x, e.y), n);
        EXPECT_EQ(mapValue(s, argBPlane, e.x, e.y), 0);
        EXPECT_EQ(cellKind(s, e.x, e.y), actor);
    }
    EXPECT_EQ(mapValue(s, tilePlane, 1, 3), 32);  // the actor's picture stays
}

TEST_F(WorldTest, AWorldWithoutActorsRegistersOnlyThePlayersCell) {
    put(s, -1, 4, {actor, 30, 5, 6});  // the ring is not scanned
    startAndRegister();
    EXPECT_EQ(s.actorCount, 1);
    EXPECT_EQ(s.actorX[1], 1);
    EXPECT_EQ(s.actorY[1], 1);
    EXPECT_EQ(s.actorScript[1], 0);
    EXPECT_EQ(s.actorCarried[1], (CellValues{0, 0, 0, 0}));
    EXPECT_EQ(cellAt(s, -1, 4), (CellValues{actor, 30, 5, 6}));
}

TEST_F(WorldTest, ActorCellsBeyondTheTablesStayInTheMapUnregistered) {
    for (int y = 0; y < 20; ++y) put(s, 5, y, {actor, 30, int16_t(y + 1), 60});
    for (int y = 0; y < 5; ++y) put(s, 6, y, {actor, 31, 77, 61});
    startAndRegister();

    // Number 1 is the player on (1, 1), so numbers 2 … 20 go to y = 0 … 18 of column 5, and the
    // cell at y = 19 keeps its script number in argA.
    EXPECT_EQ(s.actorCount, 20);  // the player's cell and 19 of column 5
    EXPECT_EQ(s.actorX[20], 5);
    EXPECT_EQ(s.actorY[20], 18);
    EXPECT_EQ(cellAt(s, 5, 19), (CellValues{actor, 30, 20, 60}));
    for (int y = 0; y < 5; ++y) EXPECT_EQ(cellAt(s, 6, y), (CellValues{actor, 31, 77, 61}));
}

TEST_F(WorldTest, AMoveLiftsAtTheOldCellAndPlacesAtTheNew) {
    put(s, 4, 4, {actor, 30, 7, 55});
    put(s, 5, 4, {slide, 8, 1, 2});
    startAndRegister();
    // The player's cell in column 1 is number 1, so the actor in column 4 is number 2.
    const int n = 2;
    const FiefState before = s;

    // The exchange undoes itself: lifting and placing without a change of position must restore
    // both map and table.
    swapActorCell(s, n);
    swapActorCell(s, n);
    EXPECT_EQ(s.worldMap, before.worldMap);
    EXPECT_EQ(s.actorCarried, before.actorCarried);

    swapActorCell(s, n);
    // The position may change only between the two exchanges; the first uses the old cell, the
    // second the new one.
    s.actorX[n] = 5;
    swapActorCell(s, n);
    EXPECT_EQ(cellAt(s, 4, 4), (CellValues{floor, 55, 0, 0}));  // the floor the world file named
    EXPECT_EQ(cellAt(s, 5, 4), (CellValues{actor, 30, n, 0}));
    EXPECT_EQ(s.actorCarried[n], (CellValues{slide, 8, 1, 2}));
}

TEST_F(WorldTest, AnActorCellUnderTheStartIsCarriedByThePlayerNotRegistered) {
    put(s, 1, 1, {actor, 30, 9, 44});
    startAndRegister();
    EXPECT_EQ(s.actorCount, 1);
    EXPECT_EQ(s.actorScript[1], 0);  // the player's own cell
    // Lifting the player puts back what it carried, script number and ground included, since
    // registration never saw that cell.
    swapActorCell(s, 0);
    EXPECT_EQ(cellAt(s, 1, 1), (CellValues{actor, 30, 9, 44}));
}

}  // namespace
