// map.txt: a legend that gives each character a cell (kind, tile, argA, argB)
// and a grid of 22 lines of 34 characters, the ring included.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "fief/source/findings.h"
#include "fief/source/source_map.h"
#include "fief/source/world_model.h"

namespace fief_source {

inline constexpr char mapSourceName[] = "map.txt";

using Cell = std::array<int16_t, 4>;  // kind, tile, argA, argB

struct PlacedCell {
    int x = 0, y = 0;
    Cell cell{};
};

// Reads map.txt into the map planes; each faulty line is an error in `errors`.
void parseMap(std::string_view text, std::array<int16_t, fief::mapWords>& map, SourceMap* where, FileErrors& errors);

// Writes map.txt. A legend holds at most 94 characters (the printable ASCII
// ones but the blank); cells whose values find no character are returned, to
// be written as raw cells, and their grid place shows the first legend character.
std::string emitMap(const std::array<int16_t, fief::mapWords>& map, std::vector<PlacedCell>& unlisted);

Cell cellAt(const std::array<int16_t, fief::mapWords>& map, int x, int y);
void setCell(std::array<int16_t, fief::mapWords>& map, int x, int y, const Cell& cell);

}  // namespace fief_source
