// The editor's unit of work: one cell's four values, and the playfield cells
// the editor may change (the ring around them stays wall).
#pragma once

#include "fief/source/map_source.h"
#include "fief/world_format.h"

namespace mason {

using fief_source::Cell;  // kind, tile, argA, argB
using MapWords = std::array<int16_t, fief::mapWords>;

inline constexpr int columns = fief::playfieldColumns, rows = fief::playfieldRows;  // 32 × 20
inline constexpr int playfieldCells = columns * rows;
inline constexpr int startX = fief::playerStartX, startY = fief::playerStartY;

using fief::onPlayfield;
inline int cellIndex(int x, int y) { return y * columns + x; }

}  // namespace mason
