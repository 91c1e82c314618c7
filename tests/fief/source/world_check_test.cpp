// check's findings: each fault of a world found as an error or a warning with
// its place, a clean world finding nothing, and the demo world clean and
// using every cell kind and every script operation.
#include <gtest/gtest.h>

#include <set>

#include "fief/source/world_check.h"
#include "fief/source/world_dirs.h"
#include "fief/world_format.h"
#include "platform/png_image.h"
#include "world_source_fixture.h"

namespace {

using namespace world_testing;

// Gives the findings as text lines in the order the check reports them, so a test that compares
// the whole list also fixes that order. With a SourceMap the places are named by source file and
// line ("scripts.txt:5"); without one they are named by built file ("WORLD.SCR").
std::vector<std::string> findingsOf(const WorldModel& w, const SourceMap* where = nullptr) {
    std::vector<std::string> lines;
    for (const Finding& f : checkWorld(w, where)) lines.push_back(formatFinding(f));
    return lines;
}

// A row is applied to a fresh plain world. The change is a bare function pointer, so its lambda
// can capture nothing.
struct Case {
    std::string what;
    void (*change)(WorldModel&);
    std::string finding;  // the start of the one finding expected
};

// Replaces the whole of script 1, the one the plain world's actor 2 runs. Findings count its bytes
// from 1: in {label, 3, goToLabel, 4, 0} the label is at position 1 and goToLabel at position 3.
void script1(WorldModel& w, Bytes s) { w.scripts[1] = std::move(s); }

// Each row must raise exactly one finding, so a change may not trip a second rule by the way. That
// is why many scripts here end in a 0: a last byte that is an operation draws a warning of its
// own, as the row with a closing stepUp shows.
const Case cases[] = {
    {"a ring cell that is not a wall",
     [](WorldModel& w) {
         // The playfield's columns run from 0 to 31 and the ring lies one cell outside it, so
         // column 32 is the right side of the ring.
         setCell(w.map, 32, 4, {fief::barrier, 2, 0, 0});
     },
     "WORLD.000: error: cell (32, 4): a ring cell of kind barrier, not wall"},
    {"20 actors besides the player",
     [](WorldModel& w) {
         // The plain world already has one actor besides the player. These 19 fill columns 10 to
         // 28 of row 8 and make 20, one more than the tables take, and the excess is reported at
         // the last of them, (28, 8).
         for (int i = 0; i < 19; ++i) setCell(w.map, 10 + i, 8, {fief::actor, 20, 1, 1});
     },
     "WORLD.000: error: cell (28, 8): an actor cell beyond the 19 besides the player"},
    {"a tile out of range",
     [](WorldModel& w) {
         // 256 is the first value past the upper limit; the item row below tests the lower one
         // with -1.
         setCell(w.map, 3, 3, {fief::floor, 256, 0, 0});
     },
     "WORLD.000: error: cell (3, 3): tile 256 lies outside 0 … 255"},
    {"an item out of range",
     [](WorldModel& w) {
         setCell(w.map, 3, 3, {fief::lock, 1, -1, 1});
     },
     "WORLD.000: error: cell (3, 3): item -1 lies outside 0 … 255"},
    {"a tile argument out of range",
     [](WorldModel& w) {
         // The last value is argB, which for a breakable cell is judged as a tile number and so
         // shares the limit of 255.
         setCell(w.map, 3, 3, {fief::breakable, 1, 0, 300});
     },
     "WORLD.000: error: cell (3, 3): argB names tile 300, outside 0 … 255"},
    {"an item table tile out of range", [](WorldModel& w) { w.items[7] = 999; },
     "WORLD.INV: error: item 7: tile 999 lies outside 0 … 255"},
    {"a palette value out of range", [](WorldModel& w) { w.palette[256 + 5] = 64; },
     "WORLD.PAL: error: colour 5, G: the component 64 lies outside 0 … 63"},
    {"a tile header other than 80 × 10",
     [](WorldModel& w) {
         // The header holds the width in bits and then the rows. Only the rows are wrong here,
         // which is enough for an error.
         w.tileHeader[9] = {80, 12};
     },
     "WORLD.TIL: error: tile 9: the image header gives 80 bits by 12 rows, not 80 by 10"},
    {"operands cut off",
     [](WorldModel& w) {
         // setCell is the second byte and is followed by 2 of its 6 operands, so the finding names
         // position 2 and not the end of the script.
         script1(w, {fief::stepUp, fief::setCell, 1, 2});
     },
     "WORLD.SCR: error: script 1, position 2: setCell needs 6 operand bytes; the script ends after 2"},
    {"a signal no label carries",
     [](WorldModel& w) {
         script1(w, {fief::label, 3, fief::goToLabel, 4, 0});
     },
     "WORLD.SCR: warning: script 1, position 3: goToLabel raises signal 4, which no label of script 1 carries"},
    {"a signal to an actor whose script has no such label",
     [](WorldModel& w) {
         // The operands are the actor and then the signal. Actor 2 runs the very script that sends
         // it, which carries label 1 but not 7.
         script1(w, {fief::label, 1, fief::sendSignal, 2, 7, 0});
     },
     "WORLD.SCR: warning: script 1, position 3: actor 2 runs script 1, which carries no label 7"},
    {"a signal to an actor that does not exist",
     [](WorldModel& w) {
         script1(w, {fief::sendSignal, 3, 1, 0});
     },
     "WORLD.SCR: error: script 1, position 1: actor 3 does not exist"},
    {"a coordinate that is not a map cell",
     [](WorldModel& w) {
         // Column 32 would still be a cell of the ring; 33 is the first column beyond it.
         script1(w, {fief::moveTo, 33, 1, 0});
     },
     "WORLD.SCR: error: script 1, position 1: (33, 1) is not a map cell"},
    {"setCell opening the ring",
     [](WorldModel& w) {
         // The six operands are column, row, kind, tile, argA and argB. The place (32, 3) is a
         // real cell, so the fault lies in the kind alone: 0 is not a wall. The seventh value only
         // closes the script.
         script1(w, {fief::setCell, 32, 3, 0, 1, 0, 0, 0});
     },
     "WORLD.SCR: error: script 1, position 1: setCell makes a ring cell something other than a wall"},
    {"the player placed on the ring",
     [](WorldModel& w) {
         // Rows 0 to 19 are the playfield, so row 20 is the ring below it, while column 4 is
         // valid.
         script1(w, {fief::placePlayer, 4, 20, 0});
     },
     "WORLD.SCR: error: script 1, position 1: row 20 is not on the playfield"},
    {"a shot direction outside the table",
     [](WorldModel& w) {
         // The directions have a gap: 0 to 4 and 6 are accepted, so 5 must be refused although it
         // is smaller than a valid value.
         script1(w, {fief::launchShot, 5, 3, 0});
     },
     "WORLD.SCR: error: script 1, position 1: direction 5 is none of 0 … 4 and 6"},
    {"a last byte that never runs",
     [](WorldModel& w) {
         script1(w, {fief::label, 1, fief::stepUp});
     },
     "WORLD.SCR: warning: script 1, position 3: stepUp is the script's last byte, which fief never executes"},
    {"bytes that are not operations",
     [](WorldModel& w) {
         // Neighbouring bytes that are no operations are gathered into one finding at the first of
         // them, so 40, 41 and 42 give one warning at position 1 and not three.
         script1(w, {40, 41, 42, fief::stepUp, 0});
     },
     "WORLD.SCR: warning: script 1, position 1: 3 bytes that are not operations"},
    {"an actor cell at the player's start",
     [](WorldModel& w) {
         // The plain world's player starts at (1, 1), so this cell is valid in itself and only its
         // place draws the warning.
         setCell(w.map, 1, 1, {fief::actor, 20, 1, 1});
     },
     "WORLD.000: warning: cell (1, 1): an actor cell under the player's start is never registered"},
    {"a portal out of the map",
     [](WorldModel& w) {
         // A portal's argA and argB are its destination's column and row. 40 is past the last
         // column but not above 100, so the portal counts as one leading nowhere and not as an
         // exit.
         setCell(w.map, 3, 3, {fief::portal, 9, 40, 25});
     },
     "WORLD.000: warning: cell (3, 3): the portal's destination (40, 25) lies outside the map's playfield"},
    {"an actor with an empty script",
     [](WorldModel& w) {
         // An actor's argA is the number of its script. The plain world has nothing in script 9.
         setCell(w.map, 3, 3, {fief::actor, 20, 9, 1});
     },
     "WORLD.000: warning: cell (3, 3): the actor's script 9 is empty"},
    {"a length field beyond the table", [](WorldModel& w) { w.images[itemFile].length = 600; },
     "WORLD.INV: error: WORLD.INV: the length field says 600 bytes; the table holds 512"},
    {"a body shorter than its length field", [](WorldModel& w) { w.images[itemFile].bodyCut = 100; },
     "WORLD.INV: error: WORLD.INV: the file ends 100 bytes after its header, before the 512 bytes"},
    {"a file shorter than a header", [](WorldModel& w) { w.images[paletteFile].wholeFile = Bytes{1}; },
     "WORLD.PAL: error: WORLD.PAL: the file is shorter than a memory-image header"},
    {"a short length field", [](WorldModel& w) { w.images[itemFile].length = 4; },
     "WORLD.INV: warning: WORLD.INV: the length field fills only 4 of the table's 512 bytes"},
    {"another header", [](WorldModel& w) { w.images[tileFile].segment = 0xA000; },
     "WORLD.TIL: warning: WORLD.TIL: the header's mark, segment or offset is not the one build writes (raw part)"},
    {"a negative script length", [](WorldModel& w) { w.scriptLength[9] = 40000; },
     "WORLD.SCR: warning: script 9: the length field 40000 reads as negative"},
    {"bytes after the scripts",
     [](WorldModel& w) {
         w.scriptTrailing = {1, 2};
     },
     "WORLD.SCR: warning: 2 bytes after the 256th script"},
};

TEST(WorldCheck, APlainWorldIsClean) { EXPECT_EQ(findingsOf(plainWorld()), std::vector<std::string>{}); }

// A world without an exit is warned of once, at the map; each way a world can
// be left is enough to keep it quiet.
TEST(WorldCheck, AWorldWithoutAnExitIsWarnedOf) {
    // The plain world's way out is the cell at (30, 18). Floor laid over it leaves a world with no
    // exit, to which each row below adds at most one.
    const auto withoutExit = [] {
        WorldModel w = plainWorld();
        setCell(w.map, 30, 18, {fief::floor, 1, 0, 0});
        return w;
    };
    const std::string noExit = "WORLD.000: warning: the world has no exit";
    // This table hides the file-wide one of the same name inside this test. The rows come near the
    // limits from both sides: argA 100 is no exit and 101 is one; placePlayer to column 32 leaves
    // the world, to column 29 it does not, and column 30 does so after askChoice has opened a box.
    const struct {
        std::string what;
        Bytes script;  // script 1, the actor's
        Cell cell;     // put at (10, 10)
        bool warned;
    } cases[] = {
        {"nothing", {fief::label, 1, fief::stepToward, fief::goToLabel, 1}, {fief::floor, 1, 0, 0}, true},
        {"an exit portal", {fief::label, 1, fief::stepToward, fief::goToLabel, 1}, {fief::portal, 3, 150, 0}, false},
        {"a portal of argA 100 only enters",
         {fief::label, 1, fief::stepToward, fief::goToLabel, 1},
         {fief::portal, 3, 100, 0},
         true},
        {"placePlayer off the playfield",
         {fief::waitForSignal, fief::placePlayer, 32, 0},
         {fief::floor, 1, 0, 0},
         false},
        {"placePlayer to column 30 (in a box)",
         {fief::askChoice, 10, fief::placePlayer, 30, 0},
         {fief::floor, 1, 0, 0},
         false},
        {"placePlayer onto the playfield",
         {fief::waitForSignal, fief::placePlayer, 29, 0},
         {fief::floor, 1, 0, 0},
         true},
        {"setCell makes an exit",
         {fief::waitForSignal, fief::setCell, 4, 4, fief::portal, 3, 101, 0},
         {fief::floor, 1, 0, 0},
         false},
        {"setCell makes a plain portal",
         {fief::waitForSignal, fief::setCell, 4, 4, fief::portal, 3, 2, 2},
         {fief::floor, 1, 0, 0},
         true},
        {"replaceCells makes exits",
         {fief::waitForSignal, fief::replaceCells, 0, 1, fief::portal, 3, 101, 0},
         {fief::floor, 1, 0, 0},
         false},
        {"vanish leaves an exit",
         {fief::waitForSignal, fief::vanish, fief::portal, 3, 101, 0},
         {fief::floor, 1, 0, 0},
         false},
    };
    // Only the presence of the exit warning is judged. A row may raise other findings, such as a
    // portal that leads off the playfield, and these must not decide the result.
    for (const auto& c : cases) {
        WorldModel w = withoutExit();
        w.scripts[1] = c.script;
        setCell(w.map, 10, 10, c.cell);
        const std::vector<std::string> found = findingsOf(w);
        const bool warned =
            std::any_of(found.begin(), found.end(), [&](const std::string& f) { return f.starts_with(noExit); });
        EXPECT_EQ(warned, c.warned) << c.what << ":\n" << testing::PrintToString(found);
    }
    // The same world read back from its source: the finding concerns the whole map, so it names
    // map.txt without a line.
    SourceMap where;
    const WorldModel w = parseSource(emitSource(withoutExit()), &where);
    EXPECT_EQ(findingsOf(w, &where),
              std::vector<std::string>{"map.txt: warning: the world has no exit: no portal with argA above 100 on the "
                                       "playfield and no script operation that ends the world (placePlayer to column "
                                       "32, or 30 in a dialogue box, or a cell made an exit portal), so it ends only "
                                       "in game over or Escape"});
}

// A finding about a cell carries the cell, for an editor to go to; no other does.
TEST(WorldCheck, EachFaultIsFoundOnceInItsPlace) {
    for (const Case& c : cases) {
        WorldModel w = plainWorld();
        c.change(w);
        // The findings themselves are needed here, since the text of one cannot show whether its
        // cell is set.
        const std::vector<Finding> found = checkWorld(w);
        // An assertion and not an expectation, because found[0] is read next and would not exist
        // if the check found nothing. It also ends the test at the first row that fails.
        ASSERT_EQ(found.size(), 1u) << c.what << ":\n" << testing::PrintToString(findingsOf(w));
        const Finding& f = found[0];
        EXPECT_TRUE(formatFinding(f).starts_with(c.finding)) << c.what << ":\n" << formatFinding(f);
        // The subject's text and the cell field must agree both ways: a subject that begins with a
        // cell has the same coordinates in the field, and any other subject leaves the field
        // empty.
        if (f.subject.starts_with("cell (")) {
            ASSERT_TRUE(f.cell) << c.what;
            EXPECT_EQ(f.subject, "cell (" + std::to_string(f.cell->x) + ", " + std::to_string(f.cell->y) + ")");
        } else {
            EXPECT_FALSE(f.cell) << c.what;
        }
    }
}

TEST(WorldCheck, SourcesArePlacedByFileAndLine) {
    SourceFiles files = emitSource(plainWorld());
    files["scripts.txt"] = bytesOf("# one\nscript 1\n    label 1\n\n    goToLabel 5\n");
    std::string map = textOf(files["map.txt"]);
    // A grid line has 34 characters, the 32 columns and a ring cell at each side, and a newline,
    // so 35 in all. The first line is row -1, which puts row 3 four lines down; its first
    // character is column -1. The 5 skips "grid" and its newline.
    const size_t ringCell = map.find("grid\n") + 5 + 35 * 4;  // the first character of row 3
    map[ringCell] = '.';
    files["map.txt"] = bytesOf(map);
    files["raw.txt"] = bytesOf("# odd\nimage WORLD.PAL header 253 1 0\n");
    // The newlines before a character, plus one, give its line number counted from 1. One
    // character took the place of another above, so ringCell still points at the same cell.
    const int gridRow3 = int(std::count(map.begin(), map.begin() + ringCell, '\n')) + 1;
    SourceMap where;
    const WorldModel w = parseSource(files, &where);
    // The order is part of the expectation: the map's findings first, then the scripts', then the
    // raw part's.
    EXPECT_EQ(findingsOf(w, &where),
              (std::vector<std::string>{
                  "map.txt:" + std::to_string(gridRow3) +
                      ": error: cell (-1, 3): a ring cell of kind floor, not wall: projectiles cross anything below "
                      "kind 7, and a mover drawn on the ring ends the game with an error",
                  "scripts.txt:5: warning: script 1, position 3: goToLabel raises signal 5, which no label of script 1 "
                  "carries",
                  "raw.txt:2: warning: a raw part (the readable files cannot hold it; dump writes these)",
              }));
}

// The rules an editor asks at every key hold exactly where the check finds
// their fault.
TEST(WorldCheck, TheRulesAnEditorAsksHoldWhereTheCheckFindsTheirFault) {
    // A row gives what each rule must answer when asked alone; their sum is the number of findings
    // the full check must give.
    const struct {
        std::string what;
        void (*change)(WorldModel&);
        int actorsBeyond;  // actor cells besides the start beyond the tables'
        bool underStart, portalOff, scriptEmpty;
    } rules[] = {
        {"a plain world", [](WorldModel&) {}, 0, false, false, false},
        {"20 actors besides the player",
         [](WorldModel& w) {
             for (int i = 0; i < 19; ++i) setCell(w.map, 10 + i, 8, {fief::actor, 20, 1, 1});
         },
         1, false, false, false},
        {"an actor at the start",
         [](WorldModel& w) {
             setCell(w.map, 1, 1, {fief::actor, 20, 1, 1});
         },
         0, true, false, false},
        {"a portal off the playfield",
         [](WorldModel& w) {
             // Column 32 is the first one past the playfield, so this is the nearest miss to the
             // right, with a valid row.
             setCell(w.map, 3, 3, {fief::portal, 9, 32, 3});
         },
         0, false, true, false},
        {"an actor with an empty script",
         [](WorldModel& w) {
             setCell(w.map, 3, 3, {fief::actor, 20, 9, 1});
         },
         0, false, false, true},
    };
    for (const auto& r : rules) {
        WorldModel w = plainWorld();
        r.change(w);
        // The two rules about a single cell are asked at (3, 3), the cell the portal and the empty
        // script rows change. In the other rows it is the plain world's own cell, for which both
        // must answer no.
        const Cell c = cellAt(w.map, 3, 3);
        // The plain world has 1 actor against a limit of 19, a difference of -18, so the result is
        // raised to 0. With 19 more it is 20 - 19 = 1.
        EXPECT_EQ(std::max(0, actorCellsBesidesStart(w.map) - fief::maxActorCells), r.actorsBeyond) << r.what;
        EXPECT_EQ(actorUnderStart(w.map), r.underStart) << r.what;
        EXPECT_EQ(portalLeadsOff(c), r.portalOff) << r.what;
        EXPECT_EQ(actorScriptEmpty(w, c), r.scriptEmpty) << r.what;
        // A true flag adds 1, so the plain row gives 0 and each of the others 1. A fault that the
        // check sees and the rules do not, or the reverse, breaks the equality.
        const size_t faults = size_t(r.actorsBeyond + r.underStart + r.portalOff + r.scriptEmpty);
        EXPECT_EQ(checkWorld(w).size(), faults) << r.what << ":\n" << testing::PrintToString(findingsOf(w));
    }
}

// Unlike findingsOf this starts from the text, so faults of reading appear among the findings too.
std::vector<std::string> sourceFindingsOf(const SourceFiles& files) {
    std::vector<std::string> lines;
    for (const Finding& f : checkSource(files).findings) lines.push_back(formatFinding(f));
    return lines;
}

// A source whose legend line `from` is replaced by `to`.
SourceFiles withLegendLine(const std::string& from, const std::string& to, int* line = nullptr) {
    SourceFiles files = emitSource(plainWorld());
    std::string map = textOf(files["map.txt"]);
    // The text must occur in the map as it is written out. If it does not, find gives npos and
    // replace throws out_of_range, so a changed legend format fails the test and does not pass by
    // testing an unchanged world.
    const size_t at = map.find(from);
    map.replace(at, from.size(), to);
    if (line) *line = int(std::count(map.begin(), map.begin() + at, '\n')) + 1;
    files["map.txt"] = bytesOf(map);
    return files;
}

// A fault of a legend line's values is one finding at that line, however many
// cells use it; a legend character on the ring is one finding at its first
// ring cell, counting the others.
TEST(WorldCheck, ALegendLineIsJudgedOnce) {
    int line = 0;
    // The tile is wrong in every floor cell, yet the one finding names the legend line and no
    // cell.
    const SourceFiles tile = withLegendLine("\".\" floor 1 0 0", "\".\" floor 300 0 0", &line);
    EXPECT_EQ(sourceFindingsOf(tile), std::vector<std::string>{"map.txt:" + std::to_string(line) +
                                                               ": error: legend \".\": tile 300 lies outside 0 … 255"});
    // Its cell is the first one of the playfield drawn with it, not the ring's.
    SourceFiles wall = withLegendLine("\"#\" wall 2 0 0", "\"#\" wall 300 0 0");
    std::string walled = textOf(wall.at("map.txt"));
    // Row -1 and column -1 come first in the grid, hence the 1 added to each: cell (5, 2) is 35 *
    // 3 + 6 characters after the start of the grid.
    walled[walled.find("grid\n") + 5 + 35 * (2 + 1) + (5 + 1)] = '#';  // cell (5, 2)
    wall["map.txt"] = bytesOf(walled);
    const std::vector<Finding> wallFindings = checkSource(wall).findings;
    ASSERT_EQ(wallFindings.size(), 1u);
    // The ring cells drawn with "#" come earlier in the grid, from (-1, -1) on, but the finding
    // must lead to the one on the playfield.
    EXPECT_EQ(wallFindings[0].cell, (CellPoint{5, 2}));
    const SourceFiles ring = withLegendLine("\"#\" wall 2 0 0", "\"#\" barrier 2 0 0");
    const std::string grid = textOf(ring.at("map.txt"));
    // The newlines before "grid" plus one give that word's own line, and plus two the line below
    // it, which is the ring's top row.
    const int firstGridLine = int(std::count(grid.begin(), grid.begin() + grid.find("grid\n"), '\n')) + 2;
    // The ring has two rows of 34 cells and two sides of 20, so 108 cells: the one named and 107
    // more.
    EXPECT_EQ(sourceFindingsOf(ring),
              std::vector<std::string>{"map.txt:" + std::to_string(firstGridLine) +
                                       ": error: cell (-1, -1): a ring cell of kind barrier, not wall (so are 107 "
                                       "more ring cells of legend \"#\"): projectiles cross anything below kind 7, "
                                       "and a mover drawn on the ring ends the game with an error"});
    EXPECT_EQ(checkSource(ring).findings.at(0).cell, (CellPoint{-1, -1}));
}

// The check leaves out what it would say about a file that did not read: all
// of it when the map did not, the findings of that file otherwise.
TEST(WorldCheck, FilesThatDidNotReadAreNotJudged) {
    // Three faults are planted: the unknown kind, the tile 300 on the same line and a signal
    // without a label. Only the first may be reported, because without a map nothing else can be
    // judged.
    SourceFiles files = withLegendLine("\".\" floor 1 0 0", "\".\" flor 300 0 0");
    files["scripts.txt"] = bytesOf("script 1\n    goToLabel 9\n");
    std::vector<std::string> found = sourceFindingsOf(files);
    ASSERT_EQ(found.size(), 1u) << testing::PrintToString(found);
    EXPECT_NE(found[0].find("error: unknown cell kind \"flor\""), std::string::npos) << found[0];

    files = emitSource(plainWorld());
    // The missing label 9 would draw a warning if the script had been read, but "jump" stops that
    // file from being judged. The map did read, so the fault in items.txt is still reported.
    files["scripts.txt"] = bytesOf("script 1\n    goToLabel 9\n    jump\nscript 2\n    label 1\n");
    files["items.txt"] = bytesOf("7 999\n");
    EXPECT_EQ(sourceFindingsOf(files), (std::vector<std::string>{
                                           "items.txt:1: error: item 7: tile 999 lies outside 0 … 255",
                                           "scripts.txt:3: error: unknown operation \"jump\"",
                                       }));
}

// A sheet whose colour map an editor cut short: the warning names the game's
// own colours that turn black, and only those.
TEST(WorldCheck, ACutColourMapIsWarnedOfWithTheColoursItBlackens) {
    // The rows step over the limits of what is named. 255 entries lose one colour, but its whole
    // group 248–255 is listed; 224 lose every cycling group but keep colour 223; 59 lose that one
    // too.
    const struct {
        int entries;
        std::string lost;  // "" for no warning
    } cases[] = {
        {256, ""},
        {255, "colours 255 … 255 are black in the world, among them the cycling colours 248–255 ("},
        {232, "colours 232 … 255 are black in the world, among them the cycling colours 232–239, 240–247, 248–255 ("},
        {224,
         "colours 224 … 255 are black in the world, among them the cycling colours 224–231, 232–239, 240–247, "
         "248–255 ("},
        {59,
         "colours 59 … 255 are black in the world, among them colour 223 (the frames and text of the pause "
         "screen and the dialogue box) and the cycling colours 224–231, 232–239, 240–247, 248–255 ("},
    };
    for (const auto& c : cases) {
        SourceFiles files = emitSource(plainWorld());
        std::vector<uint8_t> indices(160 * 160);
        // Wrapping at the number of entries keeps each pixel within the shortened colour map, so
        // the sheet is a valid image and the length of its map is its only fault.
        for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t(i % c.entries);
        files["tiles.png"] =
            platform::encodeIndexedPng(160, 160, indices, std::vector<platform::PngColour>(size_t(c.entries)));
        const std::vector<std::string> found = sourceFindingsOf(files);
        if (c.lost.empty()) {
            EXPECT_EQ(found, std::vector<std::string>{}) << c.entries;
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << c.entries << testing::PrintToString(found);
        EXPECT_TRUE(found[0].starts_with("tiles.png: warning: the colour map holds " + std::to_string(c.entries) +
                                         " entries, not 256: " + c.lost))
            << found[0];
    }
}

TEST(WorldCheck, TheDemoWorldIsCleanAndUsesEveryKindAndOperation) {
    SourceMap where;
    const WorldModel demo = parseSource(readSourceFiles(DEMO_WORLD_DIR), &where);
    EXPECT_EQ(findingsOf(demo, &where), std::vector<std::string>{});

    std::set<int> kinds, operations;
    // The map holds one plane after another and the kinds come first, so its first planeWords
    // values are the kinds of the cells.
    for (int i = 0; i < fief::planeWords; ++i) kinds.insert(demo.map[i]);
    // The walk goes from operation to operation: it steps over the operands, 7 bytes for setCell
    // with its 6, so that an operand's value is not taken for an operation the demo uses.
    for (const Bytes& s : demo.scripts)
        for (size_t p = 0; p < s.size(); p += 1 + fief::scriptOps[s[p]].operands) operations.insert(s[p]);
    // This relies on the kinds being numbered without a gap from floor to actor; a kind numbered
    // past actor would not be looked for.
    for (int k = fief::floor; k <= fief::actor; ++k) EXPECT_TRUE(kinds.count(k)) << "cell kind " << k;
    // An entry without a name is a byte that is no operation. A newly named operation is thus
    // demanded of the demo world without a change here.
    for (int c = 0; c < 256; ++c)
        if (!fief::scriptOps[c].name.empty()) {
            EXPECT_TRUE(operations.count(c)) << fief::scriptOps[c].name;
        }
}

}  // namespace
