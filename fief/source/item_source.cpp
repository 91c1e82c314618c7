// Items 1 and 2 are health and ammunition, whose pictures the pause screen
// shows beside their bars; 3 … 102 fill its inventory grid.
#include "fief/source/item_source.h"

#include "fief/source/source_text.h"

namespace fief_source {

void parseItems(std::string_view text, std::array<int16_t, 256>& items, SourceMap* where, FileErrors& errors) {
    const std::string& file = errors.file();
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
            lineOf[*item] = line.number;
            items[*item] = int16_t(*tile);
            if (where) where->items[*item] = {file, line.number};
        });
    }
}

std::string emitItems(const std::array<int16_t, 256>& items) {
    std::string out =
        "# The item table: ITEM TILE, the picture the pause screen shows for the item.\n"
        "# Item 1 is health, 2 ammunition; items without a line show tile 0.\n";
    for (int n = 0; n < 256; ++n)
        if (items[n] != 0) out += std::to_string(n) + " " + std::to_string(items[n]) + "\n";
    return out;
}

}  // namespace fief_source
