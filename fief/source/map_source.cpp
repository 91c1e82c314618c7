// The legend lines are `"C" kind tile argA argB` (the character in quotes, so
// that "#" and blanks need no rule of their own); the grid lines are read as
// they stand, one character per cell from column −1 to 32.
#include "fief/source/map_source.h"

#include <algorithm>
#include <map>
#include <set>

#include "fief/source/source_text.h"
#include "fief/world_format.h"

namespace fief_source {

namespace {

// The ASCII range 33 to 126, so the blank (32) cannot be a legend character. MapReader::legendLine
// checks against both ends, and unusedLegendChar hands out nothing outside them.
constexpr char firstLegendChar = '!', lastLegendChar = '~';  // 94 characters

// Characters the dump gives a kind first, so a dumped map reads at a glance.
constexpr std::array<std::string_view, 12> preferredChars = {
    ".,'`_", "=-", "><^v", "tT", "*$", "O0@", ":;", "%&", "BbX", "LlD", "#|+", "AaEeMm",
};

// A kind without a name is written as its number. MapReader::legendLine takes either form, so a
// cell of any int16 kind can be written and read back.
std::string cellDescription(const Cell& c) {
    const std::string_view name = fief::nameOfKind(c[0]);
    std::string out = name.empty() ? std::to_string(c[0]) : std::string(name);
    for (int p = 1; p < 4; ++p) out.append(" ").append(std::to_string(c[p]));
    return out;
}

}  // namespace

// The map keeps each of the four values in a plane of its own; the plane numbers 0 to 3 are also
// the indices into Cell. x and y count from -1, the ring.
Cell cellAt(const std::array<int16_t, fief::mapWords>& map, int x, int y) {
    return {map[mapIndex(0, x, y)], map[mapIndex(1, x, y)], map[mapIndex(2, x, y)], map[mapIndex(3, x, y)]};
}

void setCell(std::array<int16_t, fief::mapWords>& map, int x, int y, const Cell& cell) {
    for (int p = 0; p < 4; ++p) map[mapIndex(p, x, y)] = cell[p];
}

namespace {

// The legend's characters, with the lines that gave them; a character whose
// line is at fault stays listed as broken, so that the grid's uses of it add
// no faults of their own.
struct LegendEntry {
    Cell cell{};
    // Named when the same character is defined again, and given to the SourceMap for each cell the
    // entry fills.
    int line = 0;
    bool broken = false;
};

// Reads map.txt line by line as a small state machine: before, inLegend, inGrid, after, ignored. A
// fault leaves by throwing SourceError, so section_, row_ and the legend entry are updated before
// the throw; the next line then carries on from the right state.
class MapReader {
public:
    MapReader(std::array<int16_t, fief::mapWords>& map, SourceMap* where, FileErrors& errors)
        : map_(map), where_(where), errors_(errors) {}

    void line(const SourceLine& line) {
        line_ = line.number;
        if (section_ == ignored) return;
        // Must come before tokenizing: in the grid "#" and the blank are characters like the
        // others. Hence an empty line or a comment between grid lines also counts as a row.
        if (section_ == inGrid) return gridLine(line.raw);
        const std::vector<Token> tokens = tokenize(line, file(), 6);
        if (tokens.empty()) return;
        // Only a bare word opens a section; a quoted "grid" goes on as an ordinary line.
        const bool word = !tokens[0].quoted && tokens.size() == 1;
        if (word && tokens[0].text == "legend" && section_ == before) {
            section_ = inLegend;
        } else if (word && tokens[0].text == "grid" && section_ != after) {
            // Also reached from `before`, so a file may leave out "legend". Its legend is then
            // empty, and the grid characters are reported as unknown.
            section_ = inGrid;
        } else if (section_ == after) {
            // Set before the throw, so only the first surplus line is reported. Lines without
            // tokens have already returned and are allowed after the grid.
            section_ = ignored;
            fail("text after the grid's 22 lines");
        } else if (section_ == before) {
            section_ = inLegend;  // read on as if the line "legend" were there
            fail("expected \"legend\", then legend lines, then \"grid\"");
        } else if (section_ == inLegend) {
            legendLine(tokens);
        }
    }

    void finish() const {
        if (section_ == inGrid || section_ == before || section_ == inLegend)
            throw SourceError(file(), 0,
                              section_ == inGrid ? "the grid has " + std::to_string(row_) + " lines, not 22"
                                                 : "no grid (a line \"grid\", then 22 lines of 34 characters)");
    }

private:
    const std::string& file() const { return errors_.file(); }
    [[noreturn]] void fail(const std::string& what) const { throw SourceError(file(), line_, what); }

    void legendLine(const std::vector<Token>& tokens) {
        // The size test comes before text[0] is read, so empty quotes end here as well.
        if (!tokens[0].quoted || tokens[0].text.size() != 1 || tokens[0].text[0] < firstLegendChar ||
            tokens[0].text[0] > lastLegendChar)
            fail("a legend line starts with one printable character in quotes");
        const char c = tokens[0].text[0];
        // Thrown before the entry is touched, so the first definition stays in force for the grid.
        if (auto found = legend_.find(c); found != legend_.end())
            fail(shown(tokens[0].text) + " is in the legend twice (first on line " +
                 std::to_string(found->second.line) + ")");
        // operator[] lists the character at once. If a later check throws, the entry stays behind
        // as broken and gridLine passes over its cells silently.
        LegendEntry& entry = legend_[c];
        entry.line = line_;
        entry.broken = true;  // until the whole line has read
        if (tokens.size() != 5) fail("a legend line is \"C\" kind tile argA argB");
        if (auto kind = fief::kindByName(tokens[1].text)) {
            // Names are tried first, then an unquoted number.
            entry.cell[0] = int16_t(*kind);
        } else if (auto number = parseInteger(tokens[1].text, -32768, 32767); number && !tokens[1].quoted) {
            entry.cell[0] = int16_t(*number);
        } else {
            fail("unknown cell kind " + shown(tokens[1].text));
        }
        for (int p = 1; p < 4; ++p) {
            // Token p + 1 holds value p, because token 0 is the character: token 2 is the tile,
            // token 4 is argB.
            auto number = parseInteger(tokens[p + 1].text, -32768, 32767);
            if (!number || tokens[p + 1].quoted) fail(shown(tokens[p + 1].text) + " is not a number -32768 … 32767");
            entry.cell[p] = int16_t(*number);
        }
        entry.broken = false;
    }

    void gridLine(std::string_view raw) {
        // Row 0 is y = -1 and row 21 is y = 20. The row is counted before the width is checked, so
        // a line of the wrong length still uses up its row and those below keep their places.
        const int y = row_ - 1;
        if (++row_ == fief::mapRows) section_ = after;
        if (raw.size() != size_t(fief::mapColumns))
            fail("a grid line has " + std::to_string(raw.size()) + " characters, not 34 (columns -1 to 32)");
        // Held back until the loop ends, so that the known characters on the line are still
        // placed.
        std::string unknown;
        for (int column = 0; column < fief::mapColumns; ++column) {
            const char c = raw[column];
            auto found = legend_.find(c);
            if (found == legend_.end()) {
                if (unknown.empty() && !reported_.count(c))
                    unknown = "column " + std::to_string(column + 1) + ": the character " +
                              shown(std::string_view(&raw[column], 1)) + " is not in the legend";
                reported_.insert(c);
                continue;
            }
            // The map keeps the value it had here.
            if (found->second.broken) continue;
            const int x = column - 1;
            setCell(map_, x, y, found->second.cell);
            if (where_) {
                // The SourceMap has one entry per cell, under the index of plane 0.
                where_->cells[mapIndex(0, x, y)] = {file(), line_};
                where_->legends[mapIndex(0, x, y)] = {file(), found->second.line};
                where_->legendChars[mapIndex(0, x, y)] = c;
            }
        }
        if (!unknown.empty()) fail(unknown);
    }

    std::array<int16_t, fief::mapWords>& map_;
    SourceMap* where_;
    FileErrors& errors_;
    std::map<char, LegendEntry> legend_;
    std::set<char> reported_;  // characters outside the legend, each reported once
    enum { before, inLegend, inGrid, after, ignored } section_ = before;
    int row_ = 0;
    int line_ = 0;
};

}  // namespace

void parseMap(std::string_view text, std::array<int16_t, fief::mapWords>& map, SourceMap* where, FileErrors& errors) {
    MapReader reader(map, where, errors);
    for (const SourceLine& line : Lines(text)) {
        // With the error list full, finish() is skipped too, so no missing grid is reported for a
        // file that was not read to its end.
        if (errors.full()) return;
        errors.line([&] { reader.line(line); });
    }
    errors.line([&] { reader.finish(); });
}

char unusedLegendChar(const Cell& cell, const std::array<bool, 128>& used) {
    // The bounds test guards the table index: a negative kind, or one of 12 and above, goes
    // straight to the letters. Kind 1 tries '=', then '-', then 'a'.
    if (cell[0] >= 0 && cell[0] < int(preferredChars.size()))
        for (char c : preferredChars[cell[0]])
            if (!used[uint8_t(c)]) return c;
    for (char c = 'a'; c <= 'z'; ++c)
        if (!used[uint8_t(c)]) return c;
    // The quote and the backslash wait until the other 92 characters are taken.
    for (char c = firstLegendChar; c <= lastLegendChar; ++c)
        if (!used[uint8_t(c)] && c != '"' && c != '\\') return c;
    for (char c : {'"', '\\'})
        if (!used[uint8_t(c)]) return c;
    return 0;
}

std::string legendLine(char c, const Cell& cell) { return quoteText(std::string(1, c)) + " " + cellDescription(cell); }

std::string emitMap(const std::array<int16_t, fief::mapWords>& map, std::vector<PlacedCell>& unlisted) {
    std::map<Cell, char> charOf;
    std::vector<std::pair<char, Cell>> legend;
    std::array<bool, 128> used{};
    // Gives each distinct cell value one character, in order of first appearance. When none is
    // left, the value stays out of charOf, which is how the second pass recognises it.
    auto assign = [&](const Cell& cell) {
        if (charOf.count(cell)) return;
        const char chosen = unusedLegendChar(cell, used);
        if (!chosen) return;
        used[uint8_t(chosen)] = true;
        charOf[cell] = chosen;
        // charOf is sorted by cell value; this vector keeps the order of assignment for the legend
        // lines.
        legend.push_back({chosen, cell});
    };
    for (int y = -1; y <= fief::playfieldRows; ++y)
        for (int x = -1; x <= fief::playfieldColumns; ++x) assign(cellAt(map, x, y));

    std::string out =
        "# The map: the legend gives each character a cell, the grid places them.\n"
        "# Columns -1 to 32 and rows -1 to 20; the outermost ring is never drawn.\n"
        "legend\n";
    for (const auto& [c, cell] : legend) out += legendLine(c, cell) + "\n";
    out += "grid\n";
    for (int y = -1; y <= fief::playfieldRows; ++y) {
        for (int x = -1; x <= fief::playfieldColumns; ++x) {
            const Cell cell = cellAt(map, x, y);
            auto found = charOf.find(cell);
            if (found != charOf.end()) {
                out += found->second;
            } else {
                // The legend is never empty here: the first cell is assigned while no character is
                // used yet. The character only fills the column; the true value goes out through
                // `unlisted`.
                out += legend.front().first;
                unlisted.push_back({x, y, cell});
            }
        }
        out += "\n";
    }
    return out;
}

}  // namespace fief_source
