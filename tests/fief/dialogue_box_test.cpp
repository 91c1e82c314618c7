// The dialogue box: its panel and pages of lines, choices by digit keys, the
// operations that leave it for the next turn, its own forms of the shared
// operations, and the bounds on scripts that never leave it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/keys.h"
#include "script_fixture.h"

namespace {

using namespace script_testing;
using fief::cellKind;
using platform::KeyString;
namespace keys = platform::keys;

// The speaking actor's cell. Cells are 10 pixels square, so this one covers x 100 to 109 and y 50
// to 59. It lies under the panel, and its tile can be checked only once the box has closed.
constexpr int ax = 10, ay = 5;
constexpr int lineRow = 6, lineColumn = 6;

// The picture is stored row by row, so the result is the colour number at that point; (35, 100) is
// index 100 * screenWidth + 35.
int pixel(const platform::IndexedScreen& picture, int x, int y) { return picture[y * platform::screenWidth + x]; }

// Brings a text to the fixed length that showText takes, filling with blanks and cutting anything
// longer. Comparing the padded form also covers the cells behind the words, so leftovers of an
// earlier line would show up, and padded("") stands for a cleared line.
Text padded(const std::string& text) {
    Text line = text;
    line.resize(fief::showTextLength, ' ');
    return line;
}

// The world with one talking actor on script 1, keys ready for its box.
struct Talk : ActorWorld {
    int e = 0;
    // The order matters: the arrangement has to be in the world before start() runs, the actor's
    // entry can be looked up only afterwards, and the keys go in last so that the script's waits
    // find exactly the typed ones.
    Talk(const std::string& script, std::initializer_list<KeyString> typed,
         const std::function<void(ActorWorld&)>& arrange = nullptr) {
        actor(ax, ay, script);
        if (arrange) arrange(*this);
        start();
        e = entryAt(ax, ay);
        host.keys.assign(typed.begin(), typed.end());
    }
};

// Sixteen lines are one more than a page holds, so the box waits twice: "a" turns the full page
// and "b" is the closing wait. Each wait leaves one picture in keyWaitPictures.
TEST(DialogueBox, PanelAndA15LinePage) {
    std::string script;
    for (int n = 1; n <= 16; ++n) script += "showText 'line " + std::to_string(n) + "' ";
    Talk t(script + "waitForSignal", {"a", "b"});
    t.turns();
    ASSERT_EQ(t.host.keyWaitPictures.size(), 2u);
    const platform::IndexedScreen& page = t.host.keyWaitPictures[0];
    // The two opposite corners of the panel, which spans x 35 to 283 and y 35 to 164. From the
    // outside in, its edge is one pixel of colour 0, three of colour 223, then colour 0 again.
    EXPECT_EQ(pixel(page, 35, 35), 0);
    EXPECT_EQ(pixel(page, 283, 164), 0);
    for (int d : {36, 37, 38}) {
        EXPECT_EQ(pixel(page, d, 100), 223) << d;
        // The right side mirrors the left: 318 - d turns 36, 37, 38 into 282, 281, 280.
        EXPECT_EQ(pixel(page, 318 - d, 100), 223) << d;
    }
    EXPECT_EQ(pixel(page, 39, 100), 0);
    EXPECT_EQ(pixel(page, 34, 100), floorTile);
    for (int n = 1; n <= 15; ++n)
        EXPECT_TRUE(rowShows(page, lineRow + n - 1, lineColumn, padded("line " + std::to_string(n)))) << n;
    // the sixteenth line starts a cleared page
    const platform::IndexedScreen& last = t.host.keyWaitPictures[1];
    EXPECT_TRUE(rowShows(last, lineRow, lineColumn, padded("line 16")));
    EXPECT_TRUE(rowShows(last, lineRow + 1, lineColumn, padded("")));
    // closed: the playfield redrawn, the actor one before its waitForSignal
    EXPECT_EQ(t.shownTile(10, 10), floorTile);
    EXPECT_EQ(t.shownTile(ax, ay), actorTile);
    // Script bytes count from 1 and actorPc rests on the last byte taken. A showText is its code
    // and 30 characters, 31 bytes, so sixteen of them end at byte 496 and waitForSignal is byte
    // 497.
    EXPECT_EQ(t.s.actorPc[t.e], 16 * 31);
    t.turns(3);
    EXPECT_EQ(t.s.actorPc[t.e], 16 * 31);  // waiting on it, with no box
    EXPECT_EQ(t.host.keyWaitPictures.size(), 2u);
}

TEST(DialogueBox, AskChoiceTakesOnlyTheDigits1To9) {
    // "0" and ":" are the direct neighbours of the accepted range in ASCII, so they catch a bound
    // that is off by one at either end.
    const KeyString notDigits[] = {"a",
                                   "0",
                                   ":",
                                   KeyString(1, keys::enter),
                                   keys::extendedKey(keys::cursorLeft),
                                   keys::extendedKey(keys::functionKeyScan(1))};
    Talk t("showText 'Which one?' askChoice 9 waitForSignal", {});
    t.host.keys.assign(std::begin(notDigits), std::end(notDigits));
    t.host.keys.push_back("7");
    t.host.keys.push_back("x");  // the closing key wait
    t.turns();
    // The operand of askChoice names the item whose count receives the digit, here 7 in item 9.
    // The refused keys are used up without storing anything.
    EXPECT_EQ(t.s.itemCount[9], 7);
    EXPECT_TRUE(t.host.keys.empty());
    // the text area is cleared after the choice
    EXPECT_TRUE(rowShows(t.host.keyWaitPictures.back(), lineRow, lineColumn, padded("")));
    EXPECT_TRUE(rowShows(t.host.keyWaitPictures.front(), lineRow, lineColumn, padded("Which one?")));
}

TEST(DialogueBox, LeavingOperationsCloseTheBoxAndRunAtTheNextTurn) {
    // Each of these is placed between a showText and a setItem. The setItem must not have run
    // after the first turn, which shows that the turn stopped in front of the leaving operation.
    for (const char* leaving : {"stepToward", "vanish 0 1 0 0", "stepAway", "waitForSignal", "moveTo 3 3", "stepRandom",
                                "launchShot 3 9", "stepUp", "stepLeft", "disabledLabel 1", "200"}) {
        SCOPED_TRACE(leaving);
        Talk t(std::string("showText 'Hello' ") + leaving + " setItem 9 1 0 0 0 0 0 0", {"x"});
        t.turns();
        // The showText fills bytes 1 to 31, so the leaving operation at byte 32 is still to be
        // read when the next turn begins.
        EXPECT_EQ(t.s.actorPc[t.e], 31);  // one before the leaving operation
        EXPECT_EQ(t.s.itemCount[9], 0);
        EXPECT_TRUE(t.host.keys.empty());
    }
    // the box's continuing operations do not carry the turn on past the box
    Talk t("showText 'Hello' setItem 9 1 stepRight stepDown", {"x"});
    t.turns();
    // setItem ran inside the box, while stepRight closed it without being carried out. The next
    // turn takes that one step, from column 10 to 11, and leaves stepDown for the turn after.
    EXPECT_EQ(t.s.itemCount[9], 1);
    EXPECT_EQ(t.s.actorX[t.e], ax);
    t.turns();
    EXPECT_EQ(t.s.actorX[t.e], ax + 1);
    EXPECT_EQ(t.s.actorY[t.e], ay);
}

TEST(DialogueBox, LaterActorsStillTakeTheirTurns) {
    ActorWorld w;
    w.actor(ax, ay, "showText 'Hello' waitForSignal");
    // This actor must reach (20, 6) in the very turn in which the first one holds the box open; a
    // box that ended the whole round of turns would leave it at (20, 5).
    w.actor(20, 5, "stepDown stepDown", 2);
    w.start();
    w.host.keys = {"x"};
    w.turns();
    EXPECT_EQ(cellKind(w.s, 20, 6), fief::actor);
}

// The box's own forms of the shared operations, looked at while its closing
// key wait shows the picture, and after.
TEST(DialogueBox, OperationsInsideTheBox) {
    // The script is set between a showText and a waitForSignal, so the operation under test runs
    // with the box open. arrange changes the world before the start, and check looks at it after
    // one turn, when the box is closed again.
    struct Case {
        const char* what;
        std::string script;
        std::function<void(ActorWorld&)> arrange;
        std::function<void(Talk&)> check;
    };
    const Case cases[] = {
        {"setCell is drawn only when the box closes", "setCell 2 2 0 77 0 0", nullptr,
         [](Talk& t) {
             // Pixel (25, 25) belongs to cell (2, 2) and lies outside the panel, which starts at
             // 35. The cell therefore stays visible beside the open box and still shows its old
             // tile.
             EXPECT_EQ(pixel(t.host.keyWaitPictures.back(), 25, 25), floorTile);
             EXPECT_EQ(t.shownTile(2, 2), 77);
         }},
        {"replaceCells is drawn only when the box closes", "replaceCells 6 60 0 77 0 0",
         [](ActorWorld& w) {
             put(w.s, 2, 2, {fief::barrier, 60, 0, 0});
         },
         [](Talk& t) {
             EXPECT_EQ(pixel(t.host.keyWaitPictures.back(), 25, 25), 60);
             EXPECT_EQ(t.shownTile(2, 2), 77);
         }},
        {"setOwnTile is drawn only when the box closes", "setOwnTile 77", nullptr,
         [](Talk& t) { EXPECT_EQ(t.shownTile(ax, ay), 77); }},
        {"placePlayer onto a wall", "placePlayer 4 3",
         [](ActorWorld& w) {
             put(w.s, 4, 3, {fief::wall, 20, 0, 0});
         },
         [](Talk& t) {
             EXPECT_EQ(t.s.actorX[0], 4);
             EXPECT_EQ(t.s.actorY[0], 3);
             // Pixel (15, 15) is in cell (1, 1), where the player began. Entry 0 of the actor
             // arrays is the player, so its position has already changed while the picture has
             // not.
             EXPECT_EQ(pixel(t.host.keyWaitPictures.back(), 15, 15), fief::playerTile);  // not drawn yet
             EXPECT_EQ(t.shownTile(4, 3), fief::playerTile);
             // The wall is not lost: the values of the cell the player lands on are kept as what
             // the player carries.
             EXPECT_EQ(t.s.actorCarried[0], (CellValues{fief::wall, 20, 0, 0}));
             EXPECT_EQ(t.s.exitRequested, 0);
         }},
        {"placePlayer from column 30 ends the world, the box goes on", "placePlayer 30 3 setItem 9 1", nullptr,
         [](Talk& t) {
             // The exit is only requested: the player stays in column 1, and the setItem behind
             // the placing is still carried out.
             EXPECT_EQ(t.s.exitRequested, 1);
             EXPECT_EQ(t.s.actorX[0], 1);
             EXPECT_EQ(t.s.itemCount[9], 1);
         }},
        {"placePlayer off the playfield is refused", "placePlayer 4 20", nullptr,
         [](Talk& t) {
             EXPECT_EQ(t.s.actorX[0], 1);
             EXPECT_EQ(t.s.actorY[0], 1);
             EXPECT_EQ(fief::cellKind(t.s, 4, 20), fief::wall);
         }},
        {"placePlayer onto an actor is refused", "placePlayer 20 10", [](ActorWorld& w) { w.actor(20, 10, "", 2); },
         [](Talk& t) {
             EXPECT_EQ(t.s.actorX[0], 1);
             EXPECT_EQ(cellAt(t.s, 20, 10)[1], actorTile);
         }},
        {"placePlayer onto the live projectile is refused", "placePlayer 4 8",
         [](ActorWorld& w) { w.actor(3, 8, "launchShot 3 5", 2); },  // an earlier entry: the shot stands at (4, 8)
         [](Talk& t) {
             // The shot in the cell blocks the placing, and its values stay as launched, with the
             // 5 from launchShot in the third place.
             EXPECT_EQ(t.s.actorX[0], 1);
             EXPECT_EQ(cellAt(t.s, 4, 8), (CellValues{fief::actor, fief::actorShotTile, 5, 0}));
         }},
        {"placePlayer onto a kind-11 cell nobody stands on", "placePlayer 4 3",
         [](ActorWorld& w) { w.actor(4, 3, "vanish 11 20 7 0", 2); },  // an earlier entry leaves such a cell
         [](Talk& t) {
             EXPECT_EQ(t.s.actorX[0], 4);
             EXPECT_EQ(t.s.actorY[0], 3);
             // Being of the actor kind is not enough to refuse the player. vanish left these
             // values with no actor behind them, so they are picked up like any other cell's.
             EXPECT_EQ(t.s.actorCarried[0], (CellValues{fief::actor, 20, 7, 0}));
             EXPECT_EQ(t.shownTile(4, 3), fief::playerTile);
         }},
        {"placePlayer onto an actor without a script", "placePlayer 4 3",
         [](ActorWorld& w) {
             put(w.s, 4, 3, {fief::actor, 20, 0, 0});
         },
         [](Talk& t) {
             EXPECT_EQ(t.s.actorX[0], 4);
             // The cell was put down with 0 as its third value and is carried with 2, so the
             // player picks up the cell as the running game holds it, not as the arrangement wrote
             // it.
             EXPECT_EQ(t.s.actorCarried[0], (CellValues{fief::actor, 20, 2, 0}));
         }},
        {"addToItem to 0 keeps the item readied", "addToItem 7 98 5",
         [](ActorWorld& w) {
             w.s.itemCount[7] = 2;
             // itemCount[0] is not a count but the number of the readied item, here 7. It must
             // survive the count of that item falling to 0.
             w.s.itemCount[0] = 7;
         },
         [](Talk& t) {
             EXPECT_EQ(t.s.itemCount[7], 0);
             EXPECT_EQ(t.s.itemCount[0], 7);
         }},
        {"setItem 0 keeps the item readied", "setItem 7 0",
         [](ActorWorld& w) {
             w.s.itemCount[7] = 2;
             w.s.itemCount[0] = 7;
         },
         [](Talk& t) { EXPECT_EQ(t.s.itemCount[0], 7); }},
        {"goToLabel jumps at the next box step", "goToLabel 5 setItem 9 1 label 5 setItem 8 1", nullptr,
         [](Talk& t) {
             EXPECT_EQ(t.s.itemCount[9], 0);
             EXPECT_EQ(t.s.itemCount[8], 1);
         }},
        {"a signal to itself is taken at the next box step", "sendSignal 0 5 setItem 9 1 label 5 setItem 8 1", nullptr,
         [](Talk& t) {
             // Target 0 is the sender itself, so the result equals that of goToLabel 5: the
             // setItem of item 9 is jumped over and that of item 8 runs.
             EXPECT_EQ(t.s.itemCount[9], 0);
             EXPECT_EQ(t.s.itemCount[8], 1);
         }},
        {"a conditional without its label goes on", "ifHasItem 1 5 setItem 9 1", nullptr,
         [](Talk& t) { EXPECT_EQ(t.s.itemCount[9], 1); }},
        {"switchScript reads byte 1 of the new script next", "switchScript 2 setItem 9 1",
         [](ActorWorld& w) { w.s.scripts[2] = assemble("setItem 8 1 waitForSignal 0"); },
         [](Talk& t) {
             EXPECT_EQ(t.s.itemCount[9], 0);
             EXPECT_EQ(t.s.itemCount[8], 1);
             EXPECT_EQ(t.s.actorScript[t.e], 2);
             // setItem 8 1 takes bytes 1 to 3 of script 2, so the actor rests in front of the
             // waitForSignal there. The remainder of script 1 is left behind.
             EXPECT_EQ(t.s.actorPc[t.e], 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Talk t("showText 'Hello' " + c.script + " waitForSignal", {"x"}, c.arrange);
        testing::internal::CaptureStderr();  // the note on the refused placing
        t.turns();
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(t.host.keys.empty());
        c.check(t);
    }
}

// A long run without a key wait that ends by a leaving operation is the
// script's own: the box closes by it, with no note.
TEST(DialogueBox, ALongFiniteRunEndsByItsLeavingOperation) {
    // The loop takes item 7 from 1000 down to 0 before label 2 is reached. Labels 3 and 4 are no
    // jump targets and only lengthen each round. The first turn closes the box at stepRight and
    // the second takes the step.
    Talk t("showText 'a' label 1 addToItem 7 99 2 label 3 label 4 goToLabel 1 label 2 stepRight", {"x"});
    t.s.itemCount[7] = 1000;
    testing::internal::CaptureStderr();
    t.turns(2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(t.s.itemCount[7], 0);
    EXPECT_EQ(t.s.actorX[t.e], ax + 1);
}

// Scripts that never leave the box, or end inside it: the box closes after
// its closing key wait, the author is told, the game goes on.
TEST(DialogueBox, BoundsOnUntrustedScripts) {
    struct Case {
        const char* what;
        // Given as finished bytes and not as source, so that a case can append a torn operand:
        // "abc" supplies 3 of the 30 characters that showText needs.
        Text script;
        const char* note;
    };
    const Case cases[] = {
        {"a loop without a key wait", assemble("showText 'a' label 1 goToLabel 1 0"), "dialogue box without an end"},
        {"the script ends inside the box", assemble("showText 'a' setItem 9 1"), "script ends inside the dialogue box"},
        {"a line cut off by the end", assemble("showText 'a' showText") + "abc", "operands cut off"},
        {"switchScript to an empty script", assemble("showText 'a' switchScript 0 0"),
         "script ends inside the dialogue box"},
        {"the player placed on the ring", assemble("showText 'a' placePlayer 5 20 stepUp 0"),
         "player placed off the playfield"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActorWorld w;
        w.actor(ax, ay, "");
        // Replaces the empty script of the actor just placed, before start().
        w.s.scripts[1] = c.script;
        w.start();
        w.host.keys = {"x"};
        testing::internal::CaptureStderr();
        w.turns();
        const std::string noted = testing::internal::GetCapturedStderr();
        EXPECT_NE(noted.find(c.note), std::string::npos) << noted;
        EXPECT_TRUE(w.host.keys.empty());
        // Cell (10, 10) lies under the panel, so seeing floor there means that the playfield was
        // drawn over it.
        EXPECT_EQ(w.shownTile(10, 10), floorTile);  // closed and redrawn
        // the next frames run without the box: no key is waited for
        w.host.keys = {"y"};
        testing::internal::CaptureStderr();
        w.turns(3);
        testing::internal::GetCapturedStderr();
        // The "y" is still queued after three more turns, so the script did not open the box
        // again.
        EXPECT_EQ(w.host.keys.size(), 1u);
    }
}

}  // namespace
