// The editor's unit of work: one cell's four values, and the playfield cells
// the editor may change (the ring around them stays wall).
#pragma once

#include "fief/fief_state.h"
#include "tools/fief_world/map_source.h"

namespace mason {

using fief_world::Cell;  // kind, tile, argA, argB
using MapWords = std::array<int16_t, fief::mapWords>;

inline constexpr int columns = fief::playfieldColumns, rows = fief::playfieldRows;  // 32 × 20
inline constexpr int playfieldCells = columns * rows;
inline constexpr int startX = 1, startY = 1;  // where fief puts the player

inline bool onPlayfield(int x, int y) { return x >= 0 && x < columns && y >= 0 && y < rows; }
inline int cellIndex(int x, int y) { return y * columns + x; }

}  // namespace mason
