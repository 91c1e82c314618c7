// The map emitter's minimal edits: map.txt as its author wrote it, a changed
// map, and the text it must become.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fief/source/findings.h"
#include "fief/source/map_edit.h"
#include "fief/source/map_source.h"
#include "fief/source/source_text.h"

namespace {

using namespace fief_source;

// One grid row is 34 characters: the 32 playfield columns and a ring cell at either end.
const std::string wallRow(34, '#');

// A map.txt with `legend` lines, and a grid of walls with `rowZero` as row 0
// (the ring's characters included); `lineEnd` ends every line.
std::string mapText(const std::string& legend, const std::string& rowZero, const std::string& lineEnd = "\n") {
    std::string t =
        "# a world\n" + std::string("legend\n") + legend + "grid  # the rows\n" + wallRow + "\n" + rowZero + "\n";
    // Runs through y = playfieldRows, not one short of it, because that last row is the ring's
    // bottom edge. With the wall row and row 0 already written, the grid covers y from -1 to
    // playfieldRows.
    for (int y = 1; y <= fief::playfieldRows; ++y)
        t += (y == fief::playfieldRows ? wallRow : "#" + std::string(32, '.') + "#") + "\n";
    if (lineEnd != "\n") {
        std::string crlf;
        for (char c : t) crlf += c == '\n' ? lineEnd : std::string(1, c);
        return crlf;
    }
    return t;
}

// Each line sets up a case: "." and "s" carry equal values, so a lookup by value has two
// candidates, and "q" appears in no row. The uneven spacing and the comments show whether
// untouched lines are copied as they stand.
const std::string plainLegend =
    "\"#\" wall   2 0 0   # stone\n"
    "\".\" floor  1 0 0\n"
    "\"k\" pickup 20 3 1  # the key\n"
    "\"s\" floor  1 0 0   # the same floor again\n"
    "\"q\" barrier 9 0 0  # never placed\n";
// Places "k" only at x = 0 and "s" only at x = 31, so overwriting cell 0 leaves "k" with no cell
// at all.
const std::string plainRow = "#k" + std::string(30, '.') + "s#";

// The plain row 0 with the characters of cells (x, c) replaced.
std::string rowWith(std::initializer_list<std::pair<int, char>> cells) {
    std::string row = plainRow;
    // Index 0 of the row is the ring cell at x = -1, so cell x sits at x + 1: cell 4 is row[5].
    for (const auto& [x, c] : cells) row[x + 1] = c;
    return row;
}

std::array<int16_t, fief::mapWords> parsed(const std::string& text) {
    std::array<int16_t, fief::mapWords> map{};
    std::vector<Finding> faults;
    FileErrors errors(mapSourceName, faults);
    parseMap(text, map, nullptr, errors);
    // The message is evaluated only when the expectation fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(faults.empty()) << formatFinding(faults.front());
    return map;
}

struct Edit {
    const char* name;
    std::vector<PlacedCell> cells;  // set on the map of the plain text
    std::string legend;             // the text it must become
    std::string rowZero;
};

TEST(MapEdit, ChangesOnlyWhatTheEditNeeds) {
    const Cell key{fief::pickup, 20, 3, 1}, floorCell{fief::floor, 1, 0, 0};
    // Cells the edit leaves alone keep their character: x = 31 stays "s" in each expected row
    // although "." has the same value. In the case with three new pickups, the first two get "*"
    // and "$", and the third falls back to "a".
    const Edit edits[] = {
        {"nothing changed: the text as it was", {}, plainLegend, plainRow},
        {"a value the legend has: its first character",
         {{3, 0, floorCell}, {4, 0, key}},
         plainLegend,
         rowWith({{4, 'k'}})},
        {"a new value: a legend line of an unused character after the last one",
         {{5, 0, {fief::slide, 7, 0, 0}}},
         plainLegend + "\"=\" slide 7 0 0\n",
         rowWith({{5, '='}})},
        {"a character no longer placed loses its line, one never placed keeps it",
         {{0, 0, floorCell}},
         "\"#\" wall   2 0 0   # stone\n\".\" floor  1 0 0\n\"s\" floor  1 0 0   # the same floor again\n"
         "\"q\" barrier 9 0 0  # never placed\n",
         rowWith({{0, '.'}})},
        {"a kind's preferred characters taken: a letter",
         {{1, 0, {fief::pickup, 21, 4, 1}}, {2, 0, {fief::pickup, 22, 5, 1}}, {3, 0, {fief::pickup, 23, 6, 1}}},
         plainLegend + "\"*\" pickup 21 4 1\n\"$\" pickup 22 5 1\n\"a\" pickup 23 6 1\n",
         rowWith({{1, '*'}, {2, '$'}, {3, 'a'}})},
        {"a number for a kind without a name",
         {{6, 0, {42, 1, -2, 3}}},
         plainLegend + "\"a\" 42 1 -2 3\n",
         rowWith({{6, 'a'}})},
    };
    const std::string before = mapText(plainLegend, plainRow);
    for (const Edit& e : edits) {
        // Parsed afresh for each edit, so no case sees the cells set by an earlier one.
        std::array<int16_t, fief::mapWords> map = parsed(before);
        for (const PlacedCell& c : e.cells) setCell(map, c.x, c.y, c.cell);
        std::vector<PlacedCell> unlisted;
        const std::string after = editMap(before, map, unlisted);
        EXPECT_EQ(after, mapText(e.legend, e.rowZero)) << e.name;
        EXPECT_TRUE(unlisted.empty()) << e.name;
        // Comparing text alone would miss a wrong expected string; parsing the result again proves
        // it still describes the edited map.
        EXPECT_EQ(parsed(after), map) << e.name << ": the text does not read back as the map";
    }
}

TEST(MapEdit, KeepsTheLineEndsOfTheFile) {
    const std::string before = mapText(plainLegend, plainRow, "\r\n");
    std::array<int16_t, fief::mapWords> map = parsed(before);
    std::vector<PlacedCell> none;
    EXPECT_EQ(editMap(before, map, none), before);
    setCell(map, 5, 0, {fief::slide, 7, 0, 0});
    std::vector<PlacedCell> unlisted;
    // The added legend line must end in CRLF too, since the expected text is converted as a whole.
    EXPECT_EQ(editMap(before, map, unlisted),
              mapText(plainLegend + "\"=\" slide 7 0 0\n", rowWith({{5, '='}}), "\r\n"));
}

TEST(MapEdit, AFullLegendReturnsTheCellsItCannotPlace) {
    // 94 characters in the legend, each a floor of its own tile; the grid uses them all.
    std::string legend, rowZero = "#";
    std::vector<char> chars;
    for (char c = '!'; c <= '~'; ++c) chars.push_back(c);
    // Character i stands for floor tile i, so no two lines share a value. The range includes the
    // quote mark itself, hence quoteText rather than quotes added by hand.
    for (size_t i = 0; i < chars.size(); ++i) {
        legend += quoteText(std::string(1, chars[i])) + " floor " + std::to_string(i) + " 0 0\n";
    }
    std::string text = "legend\n" + legend + "grid\n";
    // Ring of '#' (tile 2's floor: the ring check is not the emitter's business), rows of every character.
    size_t next = 0;
    // The characters repeat in order over 34 * 22 = 748 cells, so each occurs at least seven
    // times. Changing one cell therefore frees no character for the new value.
    for (int y = -1; y <= fief::playfieldRows; ++y) {
        std::string row;
        for (int x = -1; x <= fief::playfieldColumns; ++x) row += chars[next++ % chars.size()];
        text += row + "\n";
    }
    std::array<int16_t, fief::mapWords> map = parsed(text);
    // Cell (3, 3) is number 4 * 34 + 4 = 140 in the grid, and 140 % 94 = 46 gives "O", floor tile
    // 46. No legend line has wall 200.
    setCell(map, 3, 3, {fief::wall, 200, 0, 0});
    std::vector<PlacedCell> unlisted;
    const std::string after = editMap(text, map, unlisted);
    // Must be an ASSERT: the lines below index unlisted[0].
    ASSERT_EQ(unlisted.size(), 1u);
    EXPECT_EQ(unlisted[0].x, 3);
    EXPECT_EQ(unlisted[0].cell, (Cell{fief::wall, 200, 0, 0}));
    // The cell that could not be placed keeps its old "O" in the text, so here the text and the
    // map differ and unlisted is the only record of the change.
    EXPECT_EQ(after, text);
}

}  // namespace
