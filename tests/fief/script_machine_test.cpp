// The actor turn: jumps and labels, the steps and the movement rule, the
// operations on the map, the items and the projectiles, signals between
// actors, shared script bytes, and the bounds on untrusted scripts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fief/world_format.h"
#include "platform/keys.h"
#include "script_fixture.h"

namespace {

using namespace script_testing;
using fief::cellKind;

// This cell shares neither row nor column with the player on (1, 1), so ifInLine fails here by
// default and a step toward the player has two directions to choose from.
constexpr int ax = 10, ay = 5;  // where most cases put their actor

using Arrange = std::function<void(ActorWorld&)>;

// Which way the actor went in its first turn shows where its script jumped.
TEST(ActorTurn, JumpsAndLabels) {
    // The script ends its turn with a step, and dx tells which one was reached: 1 for stepRight
    // behind the label, -1 for the stepLeft that follows when no jump happens. A null arrange
    // leaves the blank world as it is.
    struct Case {
        const char* what;
        const char* script;
        Arrange arrange;
        int x, y;
        int dx;
    };
    // Labels are found by scanning bytes, not operations, so the operands 12 5 of setItem pass for
    // label 5 and the script goes on at stepLeft. addToItem adds its second operand less 100: with
    // 2 in the counter, 97 would give -1 and raises the signal, while 98 gives 0 and does not.
    const Case cases[] = {
        {"goToLabel jumps in the same turn", "goToLabel 5 stepLeft label 5 stepRight", nullptr, ax, ay, 1},
        {"a signal without a label is dropped", "goToLabel 9 stepLeft label 5 stepRight", nullptr, ax, ay, -1},
        {"of two labels of one value the first", "goToLabel 5 stepUp label 5 stepLeft label 5 stepRight", nullptr, ax,
         ay, -1},
        {"an operand byte 12 is taken as a label", "goToLabel 5 setItem 12 5 stepLeft label 5 stepRight", nullptr, ax,
         ay, -1},
        {"a switched-off label is none", "goToLabel 5 stepLeft disabledLabel 5 stepRight", nullptr, ax, ay, -1},
        {"ifHasItem with the item", "ifHasItem 7 5 stepLeft label 5 stepRight",
         [](ActorWorld& w) { w.s.itemCount[7] = 1; }, ax, ay, 1},
        {"ifHasItem without it", "ifHasItem 7 5 stepLeft label 5 stepRight", nullptr, ax, ay, -1},
        {"ifItemEquals equal", "ifItemEquals 7 3 5 stepLeft label 5 stepRight",
         [](ActorWorld& w) { w.s.itemCount[7] = 3; }, ax, ay, 1},
        {"ifItemEquals not equal", "ifItemEquals 7 3 5 stepLeft label 5 stepRight",
         [](ActorWorld& w) { w.s.itemCount[7] = 4; }, ax, ay, -1},
        {"ifInLine in the player's row", "ifInLine 5 stepLeft label 5 stepRight", nullptr, ax, 1, 1},
        {"ifInLine in the player's column", "ifInLine 5 stepLeft label 5 stepRight", nullptr, 1, 8, 1},
        {"ifInLine elsewhere", "ifInLine 5 stepLeft label 5 stepRight", nullptr, ax, ay, -1},
        {"ifCellFound in column 29", "ifCellFound 4 9 5 stepLeft label 5 stepRight",
         [](ActorWorld& w) {
             // This is the last row and the last column that the search covers, so a loop ending
             // one cell early would miss the pickup.
             put(w.s, 29, 19, {fief::pickup, 9, 0, 0});
         },
         ax, ay, 1},
        {"ifCellFound does not search column 30", "ifCellFound 4 9 5 stepLeft label 5 stepRight",
         [](ActorWorld& w) {
             // One column further right the same pickup is not found, although the cell lies on
             // the visible playfield.
             put(w.s, 30, 3, {fief::pickup, 9, 0, 0});
         },
         ax, ay, -1},
        {"addToItem below 0 raises its signal", "addToItem 7 97 5 stepLeft label 5 stepRight",
         [](ActorWorld& w) { w.s.itemCount[7] = 2; }, ax, ay, 1},
        {"addToItem to 0 does not", "addToItem 7 98 5 stepLeft label 5 stepRight",
         [](ActorWorld& w) { w.s.itemCount[7] = 2; }, ax, ay, -1},
        {"label and disableLabel go on", "label 1 disableLabel 9 enableLabel 9 stepRight", nullptr, ax, ay, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActorWorld w;
        w.actor(c.x, c.y, c.script);
        // The arrangement has to come before start, which registers the actors and draws the cells
        // it finds in the map at that moment.
        if (c.arrange) c.arrange(w);
        w.start();
        // The entry is looked up while the actor still stands on its first cell; the number stays
        // the same when the actor moves.
        const int e = w.entryAt(c.x, c.y);
        w.turns();
        EXPECT_EQ(w.s.actorX[e], c.x + c.dx);
        EXPECT_EQ(w.s.actorY[e], c.y);
    }
}

// An entry whose script has nothing left to execute stays in place while its position still grows
// by at least one in each turn.
TEST(ActorTurn, ScriptsThatNeverExecute) {
    for (const char* script : {"", "stepRight", "label 1 stepRight"}) {  // the last byte is never an operation
        SCOPED_TRACE(script);
        ActorWorld w;
        w.actor(ax, ay, "");
        // The script is stored directly because actor() appends a byte; with that byte the
        // stepRight would no longer be the last one and would be executed.
        w.s.scripts[1] = assemble(script);
        w.start();
        const int e = w.entryAt(ax, ay);
        w.turns(3);
        EXPECT_EQ(w.s.actorX[e], ax);
        EXPECT_GE(w.s.actorPc[e], 3);  // still counting, waiting for a signal
    }
}

TEST(ActorTurn, PositionStopsGrowingAt10000) {
    ActorWorld w;
    w.actor(ax, ay, "");
    w.s.scripts[1] = Text(10005, '\0');
    // Positions count from 1 and string indexes from 0, so index 9999 is the byte at position
    // 10000.
    w.s.scripts[1][9999] = char(fief::stepRight);  // byte 10000
    w.start();
    const int e = w.entryAt(ax, ay);
    w.s.actorPc[e] = 9999;
    // The first turn advances from 9999 to 10000 and steps right. The second stays at 10000 and
    // executes the same byte again, which gives two steps in all.
    w.turns(2);
    EXPECT_EQ(w.s.actorPc[e], 10000);
    EXPECT_EQ(w.s.actorX[e], ax + 2);
}

TEST(ActorTurn, ActorWithoutScriptIdles) {
    ActorWorld w;
    // Script number 0 means no script: the words are stored under 0 but are not run, and neither
    // the position nor the waiting signal changes.
    w.actor(ax, ay, "stepRight", 0);
    w.start();
    const int e = w.entryAt(ax, ay);
    w.s.actorSignal[e] = 4;
    w.turns();
    EXPECT_EQ(w.s.actorX[e], ax);
    EXPECT_EQ(w.s.actorPc[e], 0);
    EXPECT_EQ(w.s.actorSignal[e], 4);  // never taken
}

// A step is decided by the kind of the cell ahead: floor, slide and portal are entered, a pushable
// is pushed first, and other actors, barriers and the map's edge hold the actor back. Each case is
// checked in the actor tables, in the map and on the picture, since a move has to keep the three
// in agreement.
TEST(ActorTurn, Movement) {
    struct Case {
        const char* what;
        const char* script;
        Arrange arrange;
        int x, y;
        int endX, endY;
        int16_t signal;  // the actor's own, after the turn
    };
    // Only the bump into the player leaves a signal, 1, with the actor itself. The second actor in
    // these cases gets script 2, because actor() would otherwise overwrite the script under test.
    const Case cases[] = {
        {"onto floor", "stepRight", nullptr, ax, ay, ax + 1, ay, 0},
        {"onto a slide, like floor", "stepDown",
         [](ActorWorld& w) {
             put(w.s, ax, ay + 1, {fief::slide, 20, 0, 0});
         },
         ax, ay, ax, ay + 1, 0},
        {"onto a portal, like floor", "stepUp",
         [](ActorWorld& w) {
             // The portal's arguments 3 and 3 have no effect on an actor: it stops on the portal's
             // cell and is not carried elsewhere.
             put(w.s, ax, ay - 1, {fief::portal, 20, 3, 3});
         },
         ax, ay, ax, ay - 1, 0},
        {"into a barrier", "stepLeft",
         [](ActorWorld& w) {
             put(w.s, ax - 1, ay, {fief::barrier, 20, 0, 0});
         },
         ax, ay, ax, ay, 0},
        {"into another actor", "stepRight", [](ActorWorld& w) { w.actor(ax + 1, ay, "", 2); }, ax, ay, ax, ay, 0},
        {"into the player", "stepLeft", nullptr, 2, 1, 2, 1, 1},
        {"toward the player in its row", "stepToward", nullptr, ax, 1, ax - 1, 1, 0},
        {"away from the player in its column", "stepAway", nullptr, 1, ay, 1, ay + 1, 0},
        {"moveTo a far free cell", "moveTo 25 15", nullptr, ax, ay, 25, 15, 0},
        {"moveTo a barrier", "moveTo 25 15",
         [](ActorWorld& w) {
             // moveTo looks at the target cell as a step looks at its neighbour, so a barrier
             // there leaves the actor where it was.
             put(w.s, 25, 15, {fief::barrier, 20, 0, 0});
         },
         ax, ay, ax, ay, 0},
        {"moveTo outside the map", "moveTo 40 5", nullptr, ax, ay, ax, ay, 0},
        {"pushing a row", "stepRight",
         [](ActorWorld& w) {
             put(w.s, ax + 1, ay, {fief::pushable, 40, 0, 4});
         },
         ax, ay, ax + 1, ay, 0},
        {"pushing a row that cannot move", "stepRight",
         [](ActorWorld& w) {
             // The block itself allows every direction; the wall behind it stops the row, and with
             // it the actor.
             put(w.s, ax + 1, ay, {fief::pushable, 40, 0, 4});
             put(w.s, ax + 2, ay, {fief::wall, 20, 0, 0});
         },
         ax, ay, ax, ay, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActorWorld w;
        w.actor(c.x, c.y, c.script);
        if (c.arrange) c.arrange(w);
        w.start();
        const int e = w.entryAt(c.x, c.y);
        testing::internal::CaptureStderr();  // the note on moveTo outside the map
        w.turns();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(w.s.actorX[e], c.endX);
        EXPECT_EQ(w.s.actorY[e], c.endY);
        EXPECT_EQ(w.s.actorSignal[e], c.signal);
        EXPECT_EQ(cellKind(w.s, c.endX, c.endY), fief::actor);
        EXPECT_EQ(w.shownTile(c.endX, c.endY), actorTile);
        // A blocked actor still occupies its first cell, so the restored ground can be checked
        // only after a real move. The cell left behind becomes plain floor showing groundTile,
        // with both arguments cleared.
        if (c.endX != c.x || c.endY != c.y) {
            EXPECT_EQ(cellAt(w.s, c.x, c.y), (CellValues{fief::floor, groundTile, 0, 0}));
            EXPECT_EQ(w.shownTile(c.x, c.y), groundTile);
        }
    }
}

// The pushing cases of the movement test look only at the actor's own cells; this one checks that
// the block really arrived one cell ahead and was drawn there.
TEST(ActorTurn, PushedRowMovesAhead) {
    ActorWorld w;
    w.actor(ax, ay, "stepRight");
    put(w.s, ax + 1, ay, {fief::pushable, 40, 0, 4});
    w.start();
    w.turns();
    EXPECT_EQ(cellAt(w.s, ax + 2, ay)[0], fief::pushable);
    EXPECT_EQ(w.shownTile(ax + 2, ay), 40);
}

TEST(ActorTurn, CellsLeftBehindAreRestored) {
    // on a slide the actor carries it, and leaving puts it back
    ActorWorld w;
    w.actor(ax, ay, "stepRight stepRight");
    put(w.s, ax + 1, ay, {fief::slide, 20, 0, 0});
    w.start();
    // The first turn takes the actor onto the slide and the second takes it off again, so both the
    // saving and the restoring of the cell are run.
    w.turns(2);
    // Kind, tile and arguments come back as they were, not as floor. That matters for cells such
    // as slides, whose kind has to outlive a visit.
    EXPECT_EQ(cellAt(w.s, ax + 1, ay), (CellValues{fief::slide, 20, 0, 0}));
    EXPECT_EQ(w.shownTile(ax + 1, ay), 20);
}

// The twin machine, seeded alike, tells what randomUnit will give the actor.
float nextRandom(double seed) {
    testing_support::TestHost host;
    platform::Machine twin(host, "TWIN    ");
    twin.seedRandom(seed);
    return twin.randomUnit();
}

TEST(ActorTurn, DiagonalRuleAndRandomDirection) {
    for (double seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        const float r = nextRandom(seed);
        // the player is up and left of the actor
        ActorWorld diagonal;
        diagonal.actor(ax, ay, "stepToward");
        diagonal.start();
        // Seeding comes after start, directly before the turn, so that the turn's first draw is
        // the number the twin foretold.
        diagonal.m.seedRandom(seed);
        const int e = diagonal.entryAt(ax, ay);
        diagonal.turns();
        // With the player up and left, a draw above one half chooses the column and any other the
        // row: 0.7 leads to (9, 5) and 0.3 to (10, 4). Only one coordinate changes in a turn.
        if (r > 0.5f) {
            EXPECT_EQ(diagonal.s.actorX[e], ax - 1);
            EXPECT_EQ(diagonal.s.actorY[e], ay);
        } else {
            EXPECT_EQ(diagonal.s.actorX[e], ax);
            EXPECT_EQ(diagonal.s.actorY[e], ay - 1);
        }
        // a quarter each: up, left, down, right
        const int dx[] = {0, -1, 0, 1}, dy[] = {-1, 0, 1, 0};
        // A draw of 0.6 gives 2.4, cut to 2, which is down. The index stays within the tables as
        // long as the draw is below 1.
        const int quarter = int(r * 4);
        // A second world seeded alike lets the random step use the same first draw, which the
        // diagonal step has already consumed in its own world.
        ActorWorld random;
        random.actor(ax, ay, "stepRandom");
        random.start();
        random.m.seedRandom(seed);
        random.turns();
        EXPECT_EQ(random.s.actorX[e], ax + dx[quarter]);
        EXPECT_EQ(random.s.actorY[e], ay + dy[quarter]);
    }
}

// Operations on the map and the counters, each looked at after one turn.
TEST(ActorTurn, MapAndItemOperations) {
    // The check also gets the actor's entry, because several operations change the actor tables
    // and not just the map.
    struct Case {
        const char* what;
        const char* script;
        Arrange arrange;
        std::function<void(ActorWorld&, int e)> check;
    };
    const Case cases[] = {
        {"setCell on floor", "setCell 20 10 9 77 1 2", nullptr,
         [](ActorWorld& w, int) {
             // The operands are column, row, kind, tile and the two arguments, in that order. The
             // change shows on the picture in the same turn, without a redraw of the playfield.
             EXPECT_EQ(cellAt(w.s, 20, 10), (CellValues{9, 77, 1, 2}));
             EXPECT_EQ(w.shownTile(20, 10), 77);
         }},
        {"setCell leaves an actor's cell", "setCell 20 10 9 77 1 2", [](ActorWorld& w) { w.actor(20, 10, "", 2); },
         [](ActorWorld& w, int) {
             EXPECT_EQ(cellKind(w.s, 20, 10), fief::actor);
             EXPECT_EQ(w.shownTile(20, 10), actorTile);
         }},
        {"setCell leaves the player's cell", "setCell 1 1 9 77 1 2", nullptr,
         [](ActorWorld& w, int) {
             // The player's cell has the kind of an actor too, so setCell spares it like the cell
             // of any other actor.
             EXPECT_EQ(cellAt(w.s, 1, 1), (CellValues{fief::actor, fief::playerTile, 1, 0}));
         }},
        {"setCell outside the map", "setCell 40 5 0 77 0 0", nullptr,
         [](ActorWorld& w, int) { EXPECT_EQ(cellKind(w.s, 40, 5), fief::wall); }},
        {"replaceCells in columns 0 to 29", "replaceCells 6 60 0 61 5 6",
         [](ActorWorld& w) {
             // Two opposite corners of the searched area should change. The cell in column 30
             // matches but lies outside the area, and the one on (5, 5) has the right kind with
             // the wrong tile, which shows that both must agree.
             put(w.s, 0, 0, {fief::barrier, 60, 0, 0});
             put(w.s, 29, 19, {fief::barrier, 60, 0, 0});
             put(w.s, 30, 5, {fief::barrier, 60, 0, 0});
             put(w.s, 5, 5, {fief::barrier, 59, 0, 0});
         },
         [](ActorWorld& w, int) {
             EXPECT_EQ(cellAt(w.s, 0, 0), (CellValues{0, 61, 5, 6}));
             EXPECT_EQ(cellAt(w.s, 29, 19), (CellValues{0, 61, 5, 6}));
             EXPECT_EQ(w.shownTile(29, 19), 61);
             EXPECT_EQ(cellAt(w.s, 30, 5)[1], 60);
             EXPECT_EQ(cellAt(w.s, 5, 5)[1], 59);
         }},
        {"replaceCells changes actors' cells, not their tables", "replaceCells 11 51 0 61 0 0",
         [](ActorWorld& w) {
             w.actor(20, 10, "", 2);
             // Tile 51 sets this actor apart from the one running the script, which shows tile 50
             // and would otherwise be replaced as well.
             fief::mapValue(w.s, fief::tilePlane, 20, 10) = 51;
         },
         [](ActorWorld& w, int) {
             // The map now says floor while an entry still stands on the cell. Map and tables can
             // therefore disagree after replaceCells, and code that reads one must not infer the
             // other.
             EXPECT_EQ(cellAt(w.s, 20, 10), (CellValues{0, 61, 0, 0}));
             EXPECT_NE(w.entryAt(20, 10), 0);
         }},
        {"setOwnTile", "setOwnTile 77", nullptr,
         [](ActorWorld& w, int) {
             EXPECT_EQ(cellAt(w.s, ax, ay)[1], 77);
             EXPECT_EQ(w.shownTile(ax, ay), 77);
         }},
        {"vanish on floor leaves the given values", "vanish 4 9 7 8", nullptr,
         [](ActorWorld& w, int e) {
             // The four operands become the new cell because the actor stood on floor. The entry
             // is not removed: its script and position go to 0, which makes it idle, and its
             // coordinates stay.
             EXPECT_EQ(cellAt(w.s, ax, ay), (CellValues{4, 9, 7, 8}));
             EXPECT_EQ(w.shownTile(ax, ay), 9);
             EXPECT_EQ(w.s.actorScript[e], 0);
             EXPECT_EQ(w.s.actorPc[e], 0);
             EXPECT_EQ(w.s.actorX[e], ax);
         }},
        {"setItem", "setItem 7 4", nullptr, [](ActorWorld& w, int) { EXPECT_EQ(w.s.itemCount[7], 4); }},
        {"setItem 0 unreadies the readied item", "setItem 7 0",
         [](ActorWorld& w) {
             w.s.itemCount[7] = 3;
             // Counter 0 is no item of its own but holds the number of the readied item, so it has
             // to be cleared when that item's count drops to 0.
             w.s.itemCount[0] = 7;
         },
         [](ActorWorld& w, int) { EXPECT_EQ(w.s.itemCount[0], 0); }},
        {"addToItem adds d - 100", "addToItem 7 103 9", [](ActorWorld& w) { w.s.itemCount[7] = 2; },
         [](ActorWorld& w, int) { EXPECT_EQ(w.s.itemCount[7], 5); }},
        {"addToItem below 0 leaves the counter", "addToItem 7 97 9", [](ActorWorld& w) { w.s.itemCount[7] = 2; },
         [](ActorWorld& w, int) { EXPECT_EQ(w.s.itemCount[7], 2); }},
        {"addToItem to 0 unreadies the readied item", "addToItem 7 98 9",
         [](ActorWorld& w) {
             // The operand 98 takes 2 away, which empties the counter exactly.
             w.s.itemCount[7] = 2;
             w.s.itemCount[0] = 7;
         },
         [](ActorWorld& w, int) {
             EXPECT_EQ(w.s.itemCount[7], 0);
             EXPECT_EQ(w.s.itemCount[0], 0);
         }},
        {"addToItem to 0 keeps another readied item", "addToItem 7 98 9",
         [](ActorWorld& w) {
             w.s.itemCount[7] = 2;
             // Item 7 runs out while item 8 is readied, so clearing counter 0 without comparing
             // the numbers would fail here.
             w.s.itemCount[0] = 8;
         },
         [](ActorWorld& w, int) { EXPECT_EQ(w.s.itemCount[0], 8); }},
        {"placePlayer onto floor", "placePlayer 5 6", nullptr,
         [](ActorWorld& w, int) {
             // Entry 0 of the actor tables is the player. Moving it has to update the tables, both
             // cells of the map and both places on the picture.
             EXPECT_EQ(w.s.actorX[0], 5);
             EXPECT_EQ(w.s.actorY[0], 6);
             EXPECT_EQ(cellKind(w.s, 5, 6), fief::actor);
             EXPECT_EQ(w.shownTile(5, 6), fief::playerTile);
             EXPECT_EQ(cellKind(w.s, 1, 1), fief::floor);
             EXPECT_EQ(w.shownTile(1, 1), floorTile);
             EXPECT_EQ(w.s.exitRequested, 0);
         }},
        {"placePlayer onto a barrier", "placePlayer 5 6",
         [](ActorWorld& w) {
             // The target is occupied, so the operation does nothing and the player stays on its
             // first cell.
             put(w.s, 5, 6, {fief::barrier, 20, 0, 0});
         },
         [](ActorWorld& w, int) {
             EXPECT_EQ(w.s.actorX[0], 1);
             EXPECT_EQ(cellKind(w.s, 5, 6), fief::barrier);
         }},
        {"placePlayer from column 32 ends the world", "placePlayer 32 6", nullptr,
         [](ActorWorld& w, int) {
             // A column from 32 on is taken as a request to leave the world; the player's
             // coordinates are left as they were.
             EXPECT_EQ(w.s.exitRequested, 1);
             EXPECT_EQ(w.s.actorX[0], 1);
         }},
        {"launchShot to the right", "launchShot 3 9", nullptr,
         [](ActorWorld& w, int e) {
             // Projectiles are counted from 1, and a new one already lies on the cell next to the
             // actor when the turn ends. The operand 9 goes into the third value of that cell, and
             // what the cell held before is kept in shotCarried to be put back later.
             EXPECT_EQ(w.s.shotCount, 1);
             EXPECT_EQ(w.s.shotX[1], ax + 1);
             EXPECT_EQ(w.s.shotDx[1], 1);
             EXPECT_EQ(w.s.shotDy[1], 0);
             EXPECT_EQ(cellAt(w.s, ax + 1, ay), (CellValues{fief::actor, fief::actorShotTile, 9, 0}));
             EXPECT_EQ(w.s.shotCarried[1], (CellValues{fief::floor, floorTile, 0, 0}));
             EXPECT_EQ(w.shownTile(ax + 1, ay), fief::actorShotTile);
             EXPECT_EQ(w.s.actorX[e], ax);
         }},
        {"launchShot onto a barrier", "launchShot 0 9",
         [](ActorWorld& w) {
             // The 7 in the fourth value shows what the projectile's cell keeps from the cell
             // beneath it: that value survives while kind, tile and third value are replaced.
             put(w.s, ax, ay - 1, {fief::barrier, 20, 0, 7});
         },
         [](ActorWorld& w, int) {
             EXPECT_EQ(w.s.shotCount, 1);
             EXPECT_EQ(cellAt(w.s, ax, ay - 1), (CellValues{fief::actor, fief::actorShotTile, 9, 7}));
         }},
        {"launchShot toward the player", "launchShot 4 9", nullptr,
         [](ActorWorld& w, int) {
             EXPECT_EQ(w.s.shotCount, 1);
             // The player is up and left, so the direction is either (-1, 0) or (0, -1), depending
             // on a random draw. The sum is -1 for both, which keeps the check independent of the
             // draw.
             EXPECT_EQ(w.s.shotDx[1] + w.s.shotDy[1], -1);
         }},
        {"launchShot into a breakable cell", "launchShot 1 9",
         [](ActorWorld& w) {
             put(w.s, ax - 1, ay, {fief::breakable, 20, 0, 0});
         },
         [](ActorWorld& w, int) {
             // The breakable cell stops the launch, and the operation itself leaves that cell
             // unchanged.
             EXPECT_EQ(w.s.shotCount, 0);
             EXPECT_EQ(cellKind(w.s, ax - 1, ay), fief::breakable);
         }},
        {"launchShot in direction 5", "launchShot 5 9", nullptr,
         [](ActorWorld& w, int) { EXPECT_EQ(w.s.shotCount, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActorWorld w;
        w.actor(ax, ay, c.script);
        if (c.arrange) c.arrange(w);
        w.start();
        const int e = w.entryAt(ax, ay);
        // Coordinates outside the map and an unknown direction are noted on standard error;
        // capturing keeps these expected notes out of the test output.
        testing::internal::CaptureStderr();
        w.turns();
        testing::internal::GetCapturedStderr();
        c.check(w, e);
    }
}

// setCell draws the cell it changed, on the ring too: column 32 is pasted at
// x = 320 and row 20 at y = 200, which the machine refuses. Inside the box
// nothing is drawn, so there the ring changes quietly.
TEST(ActorTurn, SetCellOnTheRingChangesTheCellAndItsPasteIsRefused) {
    struct Case {
        int x, y;
    };
    // The three cells leave the playfield to the right, at the bottom and at both, so each limit
    // is met alone and together with the other.
    for (const Case c : {Case{32, 5}, Case{5, 20}, Case{32, 20}}) {
        const std::string cell =
            std::string("(").append(std::to_string(c.x)).append(", ").append(std::to_string(c.y)).append(")");
        SCOPED_TRACE(cell);
        const std::string setCell = "setCell " + std::to_string(c.x) + " " + std::to_string(c.y) + " 0 77 0 0";
        ActorWorld turn;
        turn.actor(ax, ay, setCell);
        turn.start();
        const platform::MachineError error = testing_support::failureOf([&] { turn.turns(); });
        EXPECT_EQ(error.message, platform::msg::illegalFunctionCall);
        EXPECT_TRUE(error.detail.starts_with("cell " + cell + " lies off the screen")) << error.detail;
        // The map is written before the paste is tried, so the new values are there even though
        // the run ended with an error.
        EXPECT_EQ(cellAt(turn.s, c.x, c.y), (CellValues{0, 77, 0, 0}));

        ActorWorld box;
        box.actor(ax, ay, "showText 'ring' " + setCell + " stepRight");
        box.start();
        // The key ends the wait of the dialogue line; the script then goes on to setCell while the
        // box is still in use.
        box.host.keys = {"x"};
        EXPECT_EQ(testing_support::errorOf([&] { box.turns(); }), "no error");
        EXPECT_EQ(cellAt(box.s, c.x, c.y), (CellValues{0, 77, 0, 0}));
    }
}

TEST(ActorTurn, LaunchShotWaitsForTheLiveProjectile) {
    ActorWorld w;
    w.actor(ax, ay, "launchShot 3 9 launchShot 2 9");
    w.start();
    w.turns(2);
    EXPECT_EQ(w.s.shotCount, 1);
    // The second launch would have put its projectile on (10, 6). Floor there, with the count
    // still at 1, shows that it was held back while the first was alive.
    EXPECT_EQ(cellKind(w.s, ax, ay + 1), fief::floor);
}

// What the actor carries wins over the operands: the values 4 9 7 8 are used only when it stands
// on floor, as otherwise the slide would be lost from the map.
TEST(ActorTurn, VanishOnACarriedSlideRestoresIt) {
    ActorWorld w;
    w.actor(ax, ay, "stepRight vanish 4 9 7 8");
    put(w.s, ax + 1, ay, {fief::slide, 20, 0, 0});
    w.start();
    w.turns(2);
    EXPECT_EQ(cellAt(w.s, ax + 1, ay), (CellValues{fief::slide, 20, 0, 0}));
    EXPECT_EQ(w.shownTile(ax + 1, ay), 20);
}

TEST(ActorTurn, SwitchScriptStartsTheNewOneNextFrame) {
    ActorWorld w;
    w.actor(ax, ay, "switchScript 2 stepLeft");
    // The trailing 0 is needed because the last byte of a script is not executed; without it the
    // stepRight would be dead.
    w.s.scripts[2] = assemble("stepRight 0");
    w.start();
    const int e = w.entryAt(ax, ay);
    w.turns();
    // The switch ends the turn, so neither the old script's stepLeft nor the new script's
    // stepRight has moved the actor yet.
    EXPECT_EQ(w.s.actorX[e], ax);
    EXPECT_EQ(w.s.actorScript[e], 2);
    w.turns();
    EXPECT_EQ(w.s.actorX[e], ax + 1);
}

TEST(ActorTurn, WaitForSignalWokenByThePlayersBumpInTheSameFrame) {
    ActorWorld w;
    w.actor(3, 1, "waitForSignal label 1 stepDown");
    w.start();
    const int e = w.entryAt(3, 1);
    // While it waits, the actor's position stays at 0 instead of counting on, so waitForSignal is
    // met again in each frame.
    for (int i = 0; i < 5; ++i) fief::runFrame(w.m, w.s);
    EXPECT_EQ(w.s.actorPc[e], 0);
    EXPECT_EQ(w.s.actorY[e], 1);
    w.m.pressKey(platform::keys::extendedKey(platform::keys::cursorRight));
    fief::runFrame(w.m, w.s);  // the player steps to (2, 1), next to the actor
    w.m.pressKey(platform::keys::extendedKey(platform::keys::cursorRight));
    fief::runFrame(w.m, w.s);  // and bumps into it
    // The bump raises signal 1 before the actors take their turn, so the actor leaves (3, 1) in
    // that very frame. The player's own step was already refused by then, which is why it remains
    // in column 2.
    EXPECT_EQ(w.s.actorX[0], 2);
    EXPECT_EQ(w.s.actorY[e], 2);
}

TEST(ActorTurn, SignalsBetweenActors) {
    // entries by column: the player's own cell (1, 1) is entry 1
    ActorWorld w;
    w.actor(5, 5, "waitForSignal label 3 stepDown", 2);
    w.actor(6, 5, "sendSignal 2 3 sendSignal 4 3", 3);  // to the earlier actor, then to the later one
    w.actor(7, 5, "waitForSignal label 3 stepDown", 2);
    w.start();
    const int early = w.entryAt(5, 5), sender = w.entryAt(6, 5), late = w.entryAt(7, 5);
    // The scripts address their receivers by the fixed numbers 2 and 4, so the rest of the test
    // means nothing if the actors were registered in another order.
    ASSERT_EQ(early, 2);
    ASSERT_EQ(late, 4);
    // Entries act in ascending order and sendSignal ends the sender's turn. In this turn the early
    // actor has already acted when its signal arrives, and the signal for the late one has not
    // been sent.
    w.turns();
    EXPECT_EQ(w.s.actorY[early], 5);
    EXPECT_EQ(w.s.actorY[late], 5);
    w.turns();
    EXPECT_EQ(w.s.actorY[early], 6);  // one frame after it was sent
    EXPECT_EQ(w.s.actorY[late], 6);   // in the frame it was sent
    EXPECT_EQ(w.s.actorX[sender], 6);
}

TEST(ActorTurn, SendSignalZeroReachesEveryoneTheSenderNextFrame) {
    ActorWorld w;
    w.actor(6, 5, "sendSignal 0 3 waitForSignal label 3 stepDown");
    w.actor(7, 5, "waitForSignal label 3 stepDown", 2);
    w.start();
    const int sender = w.entryAt(6, 5), other = w.entryAt(7, 5);
    w.turns();
    // The other actor comes later in the order and so answers at once. The sender's own turn is
    // over, and it finds the signal only when it acts again.
    EXPECT_EQ(w.s.actorY[other], 6);
    EXPECT_EQ(w.s.actorY[sender], 5);
    EXPECT_EQ(w.s.actorSignal[1], 3);  // the player's registered entry never takes it
    w.turns();
    EXPECT_EQ(w.s.actorY[sender], 6);
    EXPECT_EQ(w.s.actorSignal[1], 3);
}

TEST(ActorTurn, SendSignalToAnActorThatDoesNotExist) {
    ActorWorld w;
    w.actor(6, 5, "sendSignal 9 3 stepDown");
    w.start();
    testing::internal::CaptureStderr();
    w.turns(2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("signal to an actor that does not exist"), std::string::npos);
    // Entry 0 and the unused entries are included, so a signal written to a wrong place in the
    // table would be seen.
    for (int e = 0; e < fief::actorEntries; ++e) EXPECT_EQ(w.s.actorSignal[e], 0) << e;
    // If no actor stood on (6, 6), entryAt would give 0 and the check would read the player's row,
    // which is 1, and fail.
    EXPECT_EQ(w.s.actorY[w.entryAt(6, 6)], 6);
}

TEST(ActorTurn, SwitchedLabelsAreSeenByEveryActorOfTheScript) {
    ActorWorld w;
    w.actor(5, 5, "disableLabel 3 waitForSignal label 3 stepDown");
    // The second actor is laid without storing a script, since it is meant to share the bytes of
    // script 1 and any change made to them.
    put(w.s, 7, 5, {fief::actor, actorTile, 1, groundTile});  // a second actor on script 1
    w.start();
    const int first = w.entryAt(5, 5), second = w.entryAt(7, 5);
    w.turns();
    EXPECT_EQ(w.s.scripts[1][3], char(fief::disabledMark));  // byte 4, the label's mark
    // The signals are set by hand to show that both actors now miss the label, not only the one
    // that switched it off.
    w.s.actorSignal[first] = 3;
    w.s.actorSignal[second] = 3;
    w.turns();
    EXPECT_EQ(w.s.actorY[first], 5);
    EXPECT_EQ(w.s.actorY[second], 5);
    EXPECT_EQ(w.s.actorSignal[second], 0);  // dropped
}

TEST(ActorTurn, EnableLabelSwitchesTheFirstOffLabelBackOn) {
    ActorWorld w;
    w.actor(5, 5, "enableLabel 3 goToLabel 3 stepLeft disabledLabel 3 stepRight disabledLabel 3 stepDown");
    w.actor(7, 5, "waitForSignal label 3 stepDown", 2);
    w.start();
    const int e = w.entryAt(5, 5);
    // enableLabel and goToLabel both let the turn go on, so the label switched on is already found
    // by the jump behind it, and the actor steps right from column 5 to 6.
    w.turns();
    EXPECT_EQ(w.s.actorX[e], 6);
    EXPECT_EQ(w.s.scripts[1][5], char(fief::labelMark));     // byte 6
    EXPECT_EQ(w.s.scripts[1][8], char(fief::disabledMark));  // byte 9
}

TEST(ActorTurn, PlacePlayerExitLetsTheLaterActorsAct) {
    ActorWorld w;
    w.actor(5, 5, "placePlayer 40 0");
    w.actor(7, 5, "stepDown", 2);
    w.start();
    // The exit is only a request noted in the state; the loop over the actors is not broken off,
    // so the actor registered later still takes its step.
    w.turns();
    EXPECT_EQ(w.s.exitRequested, 1);
    EXPECT_EQ(w.s.actorY[w.entryAt(7, 6)], 6);
}

// A finite turn of continuing operations ends in its own frame however long
// it runs: a countdown at four steps a pass, from 255 and from 32767.
TEST(ActorTurn, ALongFiniteTurnEndsInItsFrame) {
    for (int16_t from : {int16_t(255), int16_t(32767)}) {
        SCOPED_TRACE(from);
        ActorWorld w;
        // The operand 99 takes 1 away in each pass. At 0 the next subtraction would go below, so
        // the counter stays, signal 2 is raised and the jump leads out to stepRight. From 32767
        // this makes 131,068 steps, so a guard against endless turns must not simply cut off a
        // long count.
        w.actor(ax, ay, "label 1 addToItem 7 99 2 label 3 label 4 goToLabel 1 label 2 stepRight");
        w.start();
        w.s.itemCount[7] = from;
        const int e = w.entryAt(ax, ay);
        testing::internal::CaptureStderr();
        w.turns();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(w.s.itemCount[7], 0);
        EXPECT_EQ(w.s.actorX[e], ax + 1);
    }
}

// A search repeated within a turn has the turn's answer; the next turn, and
// every step in the box, search the map as it is then.
TEST(ActorTurn, IfCellFoundSeesTheMapAsItIsAtEachTurnAndEachBoxStep) {
    ActorWorld w;
    w.actor(ax, ay,
            "label 1 ifCellFound 4 9 5 ifCellFound 4 9 5 goToLabel 2 label 2 stepLeft goToLabel 1 label 5 stepRight");
    w.actor(20, ay, "setCell 3 3 4 9 0 0 waitForSignal", 2);  // a later entry: it writes after the first search
    w.start();
    const int e = w.entryAt(ax, ay);
    w.turns();
    // Both searches found nothing in this turn, so the script fell through to stepLeft, although
    // the other actor wrote the wanted cell before the turn was over for everyone.
    EXPECT_EQ(w.s.actorX[e], ax - 1);
    w.turns();
    // The search is made anew and finds the cell on (3, 3), so label 5 leads to stepRight and the
    // actor is back in its first column.
    EXPECT_EQ(w.s.actorX[e], ax);

    ActorWorld box;
    box.actor(ax, ay,
              "showText 'a' ifCellFound 4 9 5 setCell 3 3 4 9 0 0 ifCellFound 4 9 6 stepLeft label 6 stepRight");
    box.start();
    box.host.keys = {"x"};
    box.turns(2);
    // In the box the script changes the map between its own two searches. A remembered answer from
    // the first would lead to stepLeft, leaving no actor on (11, 5); entryAt would then give the
    // player, whose column is 1.
    EXPECT_EQ(box.s.actorX[box.entryAt(ax + 1, ay)], ax + 1);
}

// Untrusted scripts: a turn that never ends, operands cut off by the script's
// end; both noted once per actor on standard error, and play goes on.
TEST(ActorTurn, BoundsOnUntrustedScripts) {
    // The flag tells where the position ends up: at or past the script's length for a script that
    // ran out, and still inside it for one that loops or has bytes left.
    struct Case {
        const char* what;
        Text script;
        const char* note;
        bool waitsAtTheEnd;
    };
    const Case cases[] = {
        {"a runaway turn", assemble("label 1 goToLabel 1 0"), "turn without an end", false},
        {"operands cut off", assemble("stepRight setCell 5 5 1"), "operands cut off by the end of the script", true},
        {"a dialogue line cut off", assemble("showText") + "Hello", "operands cut off by the end of the script", true},
        {"coordinates outside the map", assemble("moveTo 40 5 setCell 5 21 1 1 0 0 0"), "coordinates outside the map",
         false},
        {"a shot direction outside the table", assemble("launchShot 5 9 0"), "projectile direction outside 0-4 and 6",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActorWorld w;
        w.actor(ax, ay, "", 4);
        // Storing the case's bytes directly keeps the cut where the case puts it, as actor() would
        // add one more byte to the operands.
        w.s.scripts[4] = c.script;
        w.actor(20, 5, "stepDown stepDown", 2);
        w.start();
        const int e = w.entryAt(ax, ay);
        testing::internal::CaptureStderr();
        w.turns(2);
        const std::string noted = testing::internal::GetCapturedStderr();
        EXPECT_NE(noted.find("actor " + std::to_string(e) + ", script 4, position "), std::string::npos) << noted;
        EXPECT_NE(noted.find(c.note), std::string::npos) << noted;
        // The first line break must also be the last character, which allows exactly one line even
        // though the runaway script fails to end in both turns.
        EXPECT_EQ(noted.find('\n'), noted.size() - 1) << "noted once: " << noted;
        // The setCell that was cut off named this cell, so an operation with missing operands must
        // not be carried out in part.
        EXPECT_EQ(cellKind(w.s, 5, 5), fief::floor);
        EXPECT_EQ(w.s.actorY[w.entryAt(20, 7)], 7);  // the other actor went on
        EXPECT_EQ(w.s.actorPc[e] >= int(c.script.size()), c.waitsAtTheEnd);
    }
}

TEST(ActorTurn, ACounterPast16BitsEndsTheRunWithOverflow) {
    ActorWorld w;
    w.actor(ax, ay, "addToItem 7 101 5");
    w.start();
    // The operand 101 adds 1, and 32767 + 1 does not fit the counter. The run ends with the
    // overflow error; a silent wrap would give a negative count and look like an item that ran
    // out.
    w.s.itemCount[7] = INT16_MAX;
    EXPECT_EQ(testing_support::errorOf([&] { w.turns(); }), platform::msg::overflow);
}

}  // namespace
