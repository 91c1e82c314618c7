// Items 1 and 2 are health and ammunition, whose pictures the pause screen
// shows beside their bars; 3 … 102 fill its inventory grid.
#include "fief/source/item_source.h"

#include "fief/source/source_text.h"

namespace fief_source {

// Clears the table, then reads line by line. A fault throws out of the lambda before anything is
// stored, so a faulty line leaves its item as it was. `where` may be null.
void parseItems(std::string_view text, std::array<int16_t, 256>& items, SourceMap* where, FileErrors& errors) {
    const std::string& file = errors.file();
    // 0 means no line yet, which relies on line numbers starting at 1.
    std::array<int, 256> lineOf{};
    items.fill(0);
    for (const SourceLine& line : Lines(text)) {
        if (errors.full()) break;
        errors.line([&] {
            const std::vector<Token> tokens = tokenize(line, file, 3);
            if (tokens.empty()) return;
            if (tokens.size() != 2) throw SourceError(file, line.number, "a line is ITEM TILE");
            auto item = parseInteger(tokens[0].text, 0, 255);
            if (!item) throw SourceError(file, line.number, shown(tokens[0].text) + " is not an item number 0 … 255");
            auto tile = parseInteger(tokens[1].text, -32768, 32767);
            if (!tile) throw SourceError(file, line.number, shown(tokens[1].text) + " is not a number -32768 … 32767");
            if (lineOf[*item])
                throw SourceError(
                    file, line.number,
                    "item " + std::to_string(*item) + " is already on line " + std::to_string(lineOf[*item]));
            // Set only after every check, so a line with a bad tile does not claim its item and a
            // later line may still give it.
            lineOf[*item] = line.number;
            items[*item] = int16_t(*tile);
            if (where) where->items[*item] = {file, line.number};
        });
    }
}

// Tile 0 is left out because parseItems gives 0 to an item without a line.
std::string emitItems(const std::array<int16_t, 256>& items) {
    std::string out =
        "# The item table: ITEM TILE, the picture the pause screen shows for the item.\n"
        "# Item 1 is health, 2 ammunition; items without a line show tile 0.\n";
    for (int n = 0; n < 256; ++n)
        if (items[n] != 0) out += std::to_string(n) + " " + std::to_string(items[n]) + "\n";
    return out;
}

// Works in two passes: the first notes where each item stands and its tile there, the second
// copies the text and swaps in the tiles that differ.
std::string editItems(std::string_view text, const std::array<int16_t, 256>& items) {
    // The line of each item that has one, and its tile there.
    std::array<int, 256> lineOf{};
    std::array<long, 256> before{};
    for (const SourceLine& line : Lines(text)) {
        const std::vector<Token> tokens = tokenize(line, itemSourceName, 3);
        if (tokens.size() != 2) continue;
        const std::optional<long> item = parseInteger(tokens[0].text, 0, 255);
        const std::optional<long> tile = parseInteger(tokens[1].text, -32768, 32767);
        if (!item || !tile) continue;
        lineOf[size_t(*item)] = line.number;
        before[size_t(*item)] = *tile;
    }
    std::string out;
    for (const SourceLine& line : Lines(text)) {
        std::string_view raw = line.raw;
        // Stays -1 for blank and comment lines, which are copied unchanged.
        int item = -1;
        for (int n = 0; n < 256; ++n)
            if (lineOf[n] == line.number) item = n;
        if (item >= 0 && items[item] != before[item]) {
            // The tile is the line's second word: what lies around it stays.
            size_t p = raw.find_first_not_of(" \t");
            // p moves from the item number to the gap behind it. In "  7 12 # key" p goes from 2
            // to 3, start is 4 and end is 6, so tile 40 gives "  7 40 # key".
            p = raw.find_first_of(" \t", p);
            const size_t start = raw.find_first_not_of(" \t", p);
            // With nothing behind the tile the search gives npos, which min turns into the line's
            // length.
            const size_t end = std::min(raw.find_first_of(" \t#", start), raw.size());
            out.append(raw.substr(0, start)).append(std::to_string(items[item])).append(raw.substr(end));
        } else {
            out.append(raw);
        }
        // raw must point into text: its offset there finds the line end, which is copied as
        // written.
        const size_t next = size_t(raw.data() - text.data()) + raw.size();
        if (next < text.size()) out.append(text.substr(next, text[next] == '\r' ? 2 : 1));
    }
    // Only items without a line are added. One whose tile became 0 keeps its line, now with a 0.
    for (int n = 0; n < 256; ++n)
        if (!lineOf[n] && items[n] != 0) {
            // A last line without a line end gets one first, or the new item would run on from it.
            if (!out.empty() && out.back() != '\n') out += '\n';
            out += std::to_string(n) + " " + std::to_string(items[n]) + "\n";
        }
    return out;
}

}  // namespace fief_source
