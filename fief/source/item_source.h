// items.txt: the item table, one line "ITEM TILE" for every item with a picture.
#pragma once

#include <array>
#include <string>

#include "fief/source/findings.h"
#include "fief/source/source_map.h"

namespace fief_source {

inline constexpr char itemSourceName[] = "items.txt";

// Items without a line show tile 0. Each faulty line is an error in `errors`.
void parseItems(std::string_view text, std::array<int16_t, 256>& items, SourceMap* where, FileErrors& errors);
std::string emitItems(const std::array<int16_t, 256>& items);

// items.txt as written before (a text parseItems reads), changed only where
// `items` differs: an item's line gets its new tile (its spacing and comment
// kept), an item without a line gets one at the end.
std::string editItems(std::string_view text, const std::array<int16_t, 256>& items);

}  // namespace fief_source
