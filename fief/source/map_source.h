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

using Cell = fief::CellValues;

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

// The character the legend gives `cell` when it is new: the first of the
// kind's preferred characters, else a letter, else any, that is not `used`
// (indexed by character); 0 when every one is.
char unusedLegendChar(const Cell& cell, const std::array<bool, 128>& used);

// `"C" kind tile argA argB`, the kind by name when it has one.
std::string legendLine(char c, const Cell& cell);

Cell cellAt(const std::array<int16_t, fief::mapWords>& map, int x, int y);
void setCell(std::array<int16_t, fief::mapWords>& map, int x, int y, const Cell& cell);

}  // namespace fief_source
