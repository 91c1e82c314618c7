// Saving an edited map into the map.txt it came from.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "fief/source/map_source.h"

namespace fief_source {

// map.txt as written before (a text parseMap reads), changed only where `map`
// differs from it: grid lines that hold a changed cell are rewritten, a value
// the legend has keeps its first character, a new value gets a legend line with
// an unused character after the last legend line, and the lines of characters
// that the grid no longer uses are dropped. Every other line (comments, legend
// lines as their author wrote them) stays as it was, so an unchanged map gives
// back the same text. Cells that find no character (the legend is full) keep
// their old character and are returned, to be written as raw cells.
std::string editMap(std::string_view text, const std::array<int16_t, fief::mapWords>& map,
                    std::vector<PlacedCell>& unlisted);

}  // namespace fief_source
