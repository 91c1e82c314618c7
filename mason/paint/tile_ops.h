// The tile painter's operations on one tile's 10 × 10 pixels, row by row.
#pragma once

#include "mason/undo_store.h"

namespace mason {

inline constexpr int tileSide = fief::cellPixels;

inline uint8_t& pixelAt(TilePixels& t, int x, int y) { return t[size_t(y * tileSide + x)]; }

TilePixels flippedAcross(const TilePixels& t);   // left and right change places
TilePixels flippedDown(const TilePixels& t);     // top and bottom change places
TilePixels rotatedQuarter(const TilePixels& t);  // a quarter turn clockwise
// The four-way connected pixels of (x, y)'s colour take `colour`.
TilePixels filledFrom(const TilePixels& t, int x, int y, uint8_t colour);

}  // namespace mason
