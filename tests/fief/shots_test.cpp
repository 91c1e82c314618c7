// Projectiles: firing and its refusals, two cells a frame, and what the
// projectile does to breakable cells, actors and the player.
#include <gtest/gtest.h>

#include "fief/shots.h"
#include "platform/keys.h"
#include "world_fixture.h"

namespace {

using namespace fief;
using fief_testing::cellAt;
using fief_testing::Game;
using fief_testing::put;

const platform::KeyString fireRight = "6", fireDown = "2";

TEST(Firing, IsRefusedIntoAStoppingCellWithAShotLiveOrWithoutAmmunition) {
    struct Case {
        const char* what;
        CellValues next;  // the cell right of the player
        int16_t ammunition;
        bool shotLive;
    };
    const Case cases[] = {
        {"an adjacent breakable", {breakable, 5, 0, 9}, 40, false}, {"an adjacent wall", {wall, 5, 0, 0}, 40, false},
        {"an adjacent pushable", {pushable, 5, 0, 0}, 40, false},   {"no ammunition", {floor, 1, 0, 0}, 0, false},
        {"a projectile already live", {floor, 1, 0, 0}, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game g;
        put(g.s, 2, 1, c.next);
        g.start();
        g.s.itemCount[ammunitionItem] = c.ammunition;
        if (c.shotLive) addShot(g.m, g.s, 5, 5, 0, 1, playerTile, playerShotDamage);
        const int16_t liveBefore = g.s.shotCount;
        g.s.stepDx = 1;
        fireShot(g.m, g.s);
        EXPECT_EQ(g.s.shotCount, liveBefore);
        EXPECT_EQ(g.s.itemCount[ammunitionItem], c.ammunition);
        EXPECT_EQ(cellAt(g.s, 2, 1), c.next);
        EXPECT_EQ(g.s.stepDx, 0);
    }
}

TEST(Firing, BreaksABreakableTwoCellsAwayInTheSameFrame) {
    Game g;
    put(g.s, 3, 1, {breakable, 5, conveyor, 9});
    g.start();
    g.frame(fireRight);
    EXPECT_EQ(g.player(), std::pair(1, 1));  // a fire key never moves the player
    EXPECT_EQ(g.s.shotCount, 0);
    EXPECT_EQ(g.s.itemCount[ammunitionItem], 39);
    EXPECT_EQ(cellAt(g.s, 3, 1), (CellValues{conveyor, 9, 0, 0}));
    EXPECT_EQ(cellAt(g.s, 2, 1), (CellValues{floor, fief_testing::floorTile, 0, 0}));
    EXPECT_EQ(g.shownTile(3, 1), 9);
    EXPECT_EQ(g.shownTile(2, 1), fief_testing::floorTile);
}

TEST(Firing, FliesTwoCellsAFrameOverBarriersAndEndsOnAWall) {
    Game g;
    for (int x = 2; x <= 5; ++x) put(g.s, x, 1, {barrier, 6, 0, 0});
    put(g.s, 8, 1, {wall, 7, 0, 0});
    g.start();
    g.frame(fireRight);  // launched onto (2, 1), then moved to (4, 1)
    ASSERT_EQ(g.s.shotCount, 1);
    EXPECT_EQ(g.s.shotX[1], 4);
    EXPECT_EQ(cellAt(g.s, 4, 1), (CellValues{actor, playerTile, playerShotDamage, 0}));
    EXPECT_EQ(g.s.shotCarried[1], (CellValues{barrier, 6, 0, 0}));
    EXPECT_EQ(g.shownTile(4, 1), playerTile);
    EXPECT_EQ(g.shownTile(2, 1), 6);

    g.frame();
    EXPECT_EQ(g.s.shotX[1], 6);
    EXPECT_EQ(cellAt(g.s, 4, 1), (CellValues{barrier, 6, 0, 0}));
    g.frame();  // (7, 1), then the wall
    EXPECT_EQ(g.s.shotCount, 0);
    EXPECT_EQ(cellAt(g.s, 7, 1), (CellValues{floor, fief_testing::floorTile, 0, 0}));
    EXPECT_EQ(cellAt(g.s, 8, 1), (CellValues{wall, 7, 0, 0}));
    EXPECT_EQ(g.shownTile(7, 1), fief_testing::floorTile);
}

TEST(Firing, AHitSignalsTheActorAndLeavesItsCell) {
    Game g;
    put(g.s, 1, 4, {actor, 30, 0, 55});  // entry 2, after the player's cell at (1, 1)
    g.start();
    const CellValues actorCell = cellAt(g.s, 1, 4);
    g.frame(fireDown);
    EXPECT_EQ(g.s.shotCount, 0);
    EXPECT_EQ(g.s.actorSignal[2], 2);
    EXPECT_EQ(cellAt(g.s, 1, 4), actorCell);
}

TEST(Firing, AHitOnThePlayersCellCostsHealthAndSignalsItsRegisteredEntry) {
    Game g;
    g.start();
    addShot(g.m, g.s, 3, 1, -1, 0, actorShotTile, 7);  // two cells right of the player, flying left
    moveShots(g.m, g.s);
    EXPECT_EQ(g.s.shotCount, 0);
    EXPECT_EQ(g.s.itemCount[healthItem], 180 - 7);
    EXPECT_EQ(g.s.actorSignal[1], 2);  // the player's cell was registered as entry 1
    EXPECT_EQ(g.s.actorSignal[0], 0);
    EXPECT_EQ(cellAt(g.s, 1, 1), (CellValues{actor, playerTile, 1, 0}));
    EXPECT_EQ(cellAt(g.s, 2, 1), (CellValues{floor, fief_testing::floorTile, 0, 0}));
}

// A kind-11 cell rings the entry its argA names, whoever stands on it: one a
// script wrote, one naming an actor that stands elsewhere, a live projectile.
// Only an argA that names no registered entry rings nobody.
TEST(Signals, AKindElevenCellSignalsTheEntryItsArgANamesWhoeverStandsThere) {
    struct Case {
        const char* what;
        int16_t argA;
        int signalled;  // 0: nobody
    };
    const Case cases[] = {
        {"naming an actor that stands elsewhere", 2, 2},
        {"naming the player's registered entry", 1, 1},
        {"naming the last entry", 3, 3},
        {"naming an entry beyond actorCount", 4, 0},
        {"naming entry 0", 0, 0},
        {"naming a negative entry", -1, 0},
        {"naming an entry beyond the tables", 300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool bump : {true, false}) {
            Game g;
            put(g.s, 10, 10, {actor, 30, 0, 0});  // entry 2, the player's cell being entry 1
            put(g.s, 12, 12, {actor, 30, 0, 0});  // entry 3
            g.start();
            decltype(g.s.actorSignal) expected{};
            if (c.signalled) expected[c.signalled] = bump ? 1 : 2;
            if (bump) {
                put(g.s, 2, 1, {actor, 31, c.argA, 0});
                g.frame(platform::keys::extendedKey(platform::keys::cursorRight));
                EXPECT_EQ(g.player(), std::pair(1, 1));
            } else {
                put(g.s, 4, 1, {actor, 31, c.argA, 0});
                g.frame(fireRight);
                EXPECT_EQ(g.s.shotCount, 0);
            }
            EXPECT_EQ(g.s.actorSignal, expected) << (bump ? "bumped" : "hit");
        }
    }
}

TEST(Signals, APlayerBumpingALiveProjectileRingsTheEntryItsDamageNames) {
    Game g;
    put(g.s, 10, 10, {actor, 30, 0, 0});  // entry 2
    put(g.s, 12, 12, {actor, 30, 0, 0});  // entry 3
    g.start();
    addShot(g.m, g.s, 2, 1, 0, 1, actorShotTile, 3);
    g.frame(platform::keys::extendedKey(platform::keys::cursorRight));
    EXPECT_EQ(g.player(), std::pair(1, 1));
    EXPECT_EQ(g.s.actorSignal[3], 1);
}

}  // namespace
