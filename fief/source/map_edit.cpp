// Saving an edited map into the map.txt it came from: the author's lines stay
// as written, and only the grid lines and the legend lines the edit needs change.
#include "fief/source/map_edit.h"

#include <map>
#include <optional>

#include "fief/source/findings.h"
#include "fief/source/source_text.h"

namespace fief_source {

namespace {

// Turns an edited map back into the text it came from, replacing characters only at cells whose
// values changed. editMap parses the old text into a second map to compare against, splits it with
// writtenLines and gathers its legend lines. It then walks the grid choosing characters, noting
// which were in use before and after, and last copies the lines out, dropping and adding legend
// lines on the way. The later steps index lines, tokens and characters without checks of their
// own, so parseMap has to accept the text first.
struct LegendLine {
    size_t line;  // index among the text's lines
    char c;
    Cell cell;
};

// A line of the text as written, with what ends it ("\n", "\r\n" or nothing
// for a last line without a line end).
struct WrittenLine {
    std::string_view content, end;
};

// Content and end of all lines joined give the text back byte for byte, which is what keeps
// untouched lines as written. "a\r\nb" becomes "a" with "\r\n", then "b" with an empty end; a
// final '\r' with no '\n' after it stays in the content. The views point into `text`, which must
// outlive them.
std::vector<WrittenLine> writtenLines(std::string_view text) {
    std::vector<WrittenLine> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        size_t contentEnd = end > start && text[end - 1] == '\r' && end < text.size() ? end - 1 : end;
        lines.push_back({text.substr(start, contentEnd - start), text.substr(contentEnd, next - contentEnd)});
        start = next;
    }
    return lines;
}

// The cell of a legend line parseMap accepted.
Cell legendCell(const std::vector<Token>& tokens) {
    Cell cell{};
    const std::optional<int> kind = fief::kindByName(tokens[1].text);
    cell[0] = int16_t(kind ? *kind : *parseInteger(tokens[1].text, -32768, 32767));
    for (int p = 1; p < 4; ++p) cell[p] = int16_t(*parseInteger(tokens[p + 1].text, -32768, 32767));
    return cell;
}

}  // namespace

std::string editMap(std::string_view text, const std::array<int16_t, fief::mapWords>& map,
                    std::vector<PlacedCell>& unlisted) {
    std::array<int16_t, fief::mapWords> before{};
    std::vector<Finding> faults;
    FileErrors errors(mapSourceName, faults);
    parseMap(text, before, nullptr, errors);  // also proves the text well formed for what follows
    if (!faults.empty()) throw SourceError(mapSourceName, 0, "cannot be edited: " + formatFinding(faults.front()));

    const std::vector<WrittenLine> lines = writtenLines(text);
    std::vector<LegendLine> legend;
    size_t legendStart = 0, gridStart = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<Token> tokens = tokenize({int(i + 1), lines[i].content}, mapSourceName);
        if (tokens.empty()) continue;
        if (!tokens[0].quoted && tokens[0].text == "grid") {
            gridStart = i + 1;
            break;
        }
        if (!tokens[0].quoted && tokens[0].text == "legend") legendStart = i;
        if (tokens[0].quoted) legend.push_back({i, tokens[0].text[0], legendCell(tokens)});
    }

    std::map<Cell, char> charOf;  // a value's first character
    std::array<bool, 128> defined{}, usedBefore{}, usedAfter{};
    for (const LegendLine& l : legend) {
        // emplace keeps the first entry, so when 'a' and 'b' stand for the same values a changed
        // cell gets 'a', while unchanged cells drawn with 'b' keep it.
        charOf.emplace(l.cell, l.c);
        defined[uint8_t(l.c)] = true;
    }
    std::vector<LegendLine> added;
    std::vector<std::string> grid(fief::mapRows);
    for (int y = -1; y <= fief::playfieldRows; ++y) {
        std::string& row = grid[y + 1];
        // y starts at the ring, so y = −1 is the line right after "grid" and row index 0; x is
        // shifted by one in the same way.
        row = std::string(lines[gridStart + y + 1].content);
        for (int x = -1; x <= fief::playfieldColumns; ++x) {
            char& c = row[x + 1];
            usedBefore[uint8_t(c)] = true;
            const Cell cell = cellAt(map, x, y);
            if (cellAt(before, x, y) != cell) {
                if (auto found = charOf.find(cell); found != charOf.end()) {
                    c = found->second;
                } else if (const char fresh = unusedLegendChar(cell, defined)) {
                    // Characters whose legend lines will be dropped still count as defined, so a
                    // new one cannot clash with them. Entering it in charOf lets later cells with
                    // the same values share it.
                    defined[uint8_t(fresh)] = true;
                    charOf.emplace(cell, fresh);
                    added.push_back({0, fresh, cell});
                    c = fresh;
                } else {
                    unlisted.push_back({x, y, cell});
                }
            }
            usedAfter[uint8_t(c)] = true;
        }
    }

    const std::string_view lineEnd = lines.front().end.empty() ? "\n" : lines.front().end;
    const size_t lastLegendLine = legend.empty() ? legendStart : legend.back().line;
    std::string out;
    size_t nextLegend = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool isLegend = nextLegend < legend.size() && legend[nextLegend].line == i;
        const char c = isLegend ? legend[nextLegend++].c : 0;
        // A legend line goes only if the grid used its character before and no longer does; one
        // the author kept without using it stays.
        if (!isLegend || !usedBefore[uint8_t(c)] || usedAfter[uint8_t(c)]) {
            const bool isGrid = i >= gridStart && i < gridStart + size_t(fief::mapRows);
            out += isGrid ? std::string_view(grid[i - gridStart]) : lines[i].content;
            out += lines[i].end;
        }
        // Outside the test above, so the new lines are written even when the last legend line
        // itself is dropped.
        if (i == lastLegendLine)
            for (const LegendLine& l : added) {
                out += legendLine(l.c, l.cell);
                out += lineEnd;
            }
    }
    return out;
}

}  // namespace fief_source
