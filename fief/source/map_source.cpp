// The legend lines are `"C" kind tile argA argB` (the character in quotes, so
// that "#" and blanks need no rule of their own); the grid lines are read as
// they stand, one character per cell from column −1 to 32.
#include "fief/source/map_source.h"

#include <algorithm>
#include <map>

#include "fief/source/source_text.h"
#include "fief/world_format.h"

namespace fief_source {

namespace {

constexpr char firstLegendChar = '!', lastLegendChar = '~';  // 94 characters

// Characters the dump gives a kind first, so a dumped map reads at a glance.
constexpr std::array<std::string_view, 12> preferredChars = {
    ".,'`_", "=-", "><^v", "tT", "*$", "O0@", ":;", "%&", "BbX", "LlD", "#|+", "AaEeMm",
};

std::string cellDescription(const Cell& c) {
    const std::string_view name = fief::nameOfKind(c[0]);
    std::string out = name.empty() ? std::to_string(c[0]) : std::string(name);
    for (int p = 1; p < 4; ++p) out += " " + std::to_string(c[p]);
    return out;
}

}  // namespace

Cell cellAt(const std::array<int16_t, fief::mapWords>& map, int x, int y) {
    return {map[mapIndex(0, x, y)], map[mapIndex(1, x, y)], map[mapIndex(2, x, y)], map[mapIndex(3, x, y)]};
}

void setCell(std::array<int16_t, fief::mapWords>& map, int x, int y, const Cell& cell) {
    for (int p = 0; p < 4; ++p) map[mapIndex(p, x, y)] = cell[p];
}

void parseMap(std::string_view text, std::array<int16_t, fief::mapWords>& map, SourceMap* where) {
    const std::string file = mapSourceName;
    std::map<char, Cell> legend;
    enum { before, inLegend, inGrid, after } section = before;
    int row = 0;
    for (const SourceLine& line : splitLines(text)) {
        if (section == inGrid) {
            std::string_view raw = line.raw;
            if (raw.size() != size_t(fief::mapColumns))
                throw SourceError(
                    file, line.number,
                    "a grid line has " + std::to_string(raw.size()) + " characters, not 34 (columns -1 to 32)");
            for (int column = 0; column < fief::mapColumns; ++column) {
                auto found = legend.find(raw[column]);
                if (found == legend.end())
                    throw SourceError(file, line.number,
                                      std::string("column ") + std::to_string(column + 1) + ": the character '" +
                                          raw[column] + "' is not in the legend");
                const int x = column - 1, y = row - 1;
                setCell(map, x, y, found->second);
                if (where) where->cells[mapIndex(0, x, y)] = {file, line.number};
            }
            if (++row == fief::mapRows) section = after;
            continue;
        }
        const std::vector<Token> tokens = tokenize(line, file);
        if (tokens.empty()) continue;
        if (!tokens[0].quoted && tokens[0].text == "legend" && tokens.size() == 1 && section == before) {
            section = inLegend;
        } else if (!tokens[0].quoted && tokens[0].text == "grid" && tokens.size() == 1 && section != after) {
            section = inGrid;
        } else if (section == inLegend) {
            if (!tokens[0].quoted || tokens[0].text.size() != 1 || tokens[0].text[0] < firstLegendChar ||
                tokens[0].text[0] > lastLegendChar)
                throw SourceError(file, line.number, "a legend line starts with one printable character in quotes");
            if (tokens.size() != 5) throw SourceError(file, line.number, "a legend line is \"C\" kind tile argA argB");
            const char c = tokens[0].text[0];
            if (legend.count(c))
                throw SourceError(file, line.number, std::string("'") + c + "' is in the legend twice");
            Cell cell{};
            if (auto kind = fief::kindByName(tokens[1].text)) {
                cell[0] = int16_t(*kind);
            } else if (auto number = parseInteger(tokens[1].text, -32768, 32767)) {
                cell[0] = int16_t(*number);
            } else {
                throw SourceError(file, line.number, "unknown cell kind \"" + tokens[1].text + "\"");
            }
            for (int p = 1; p < 4; ++p) {
                auto number = parseInteger(tokens[p + 1].text, -32768, 32767);
                if (!number || tokens[p + 1].quoted)
                    throw SourceError(file, line.number,
                                      "\"" + tokens[p + 1].text + "\" is not a number -32768 … 32767");
                cell[p] = int16_t(*number);
            }
            legend[c] = cell;
        } else {
            throw SourceError(file, line.number,
                              section == after ? "text after the grid's 22 lines"
                                               : "expected \"legend\", then legend lines, then \"grid\"");
        }
    }
    if (section != after)
        throw SourceError(file, 0,
                          section == inGrid ? "the grid has " + std::to_string(row) + " lines, not 22"
                                            : "no grid (a line \"grid\", then 22 lines of 34 characters)");
}

char unusedLegendChar(const Cell& cell, const std::array<bool, 128>& used) {
    if (cell[0] >= 0 && cell[0] < int(preferredChars.size()))
        for (char c : preferredChars[cell[0]])
            if (!used[uint8_t(c)]) return c;
    for (char c = 'a'; c <= 'z'; ++c)
        if (!used[uint8_t(c)]) return c;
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
    auto assign = [&](const Cell& cell) {
        if (charOf.count(cell)) return;
        const char chosen = unusedLegendChar(cell, used);
        if (!chosen) return;
        used[uint8_t(chosen)] = true;
        charOf[cell] = chosen;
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
                out += legend.front().first;
                unlisted.push_back({x, y, cell});
            }
        }
        out += "\n";
    }
    return out;
}

}  // namespace fief_source
