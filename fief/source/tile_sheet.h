// The tile sheet: one indexed PNG of 16 × 16 tiles of 10 × 10 pixels whose
// PNG palette is the world palette.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "fief/source/world_model.h"

namespace fief_source {

inline constexpr int sheetTiles = 16;                            // tiles across and down
inline constexpr int sheetSize = sheetTiles * fief::cellPixels;  // 160 pixels

struct TileSheet {
    std::array<int16_t, paletteWords> palette{};                    // 6-bit components, as WORLD.PAL
    std::array<uint8_t, fief::tileCount * pixelsPerTile> pixels{};  // tile n's 100 pixels at 100 · n
    int paletteEntries = 256;  // the entries the PNG's colour map held (an editor may have dropped some)
};

// A 6-bit component v as 8 bits, round(v · 255 / 63), and back, round(c · 63 / 255).
inline uint8_t widenComponent(int v) { return uint8_t((v * 255 + 31) / 63); }
inline int16_t narrowComponent(uint8_t c) { return int16_t((c * 63 + 127) / 255); }

// Components outside 0 … 63 are written clamped; the caller keeps them elsewhere.
Bytes encodeTileSheet(const TileSheet& sheet);

// Throws SourceError (line 0) naming `file` when the PNG is not an indexed
// 160 × 160 picture or cannot be read. Palette entries the PNG lacks are black.
TileSheet decodeTileSheet(const Bytes& png, const std::string& file);

// `edited` (a 160 × 160 PNG of any kind, as an image editor wrote it) as an
// indexed sheet with the colour map of `before`, the sheet it was edited
// from: a pixel whose colour is the one `before` has there keeps its index
// (so of two entries of one colour, the one it had), any other takes the
// first entry of its colour. Throws SourceError naming `editedName` for a
// colour the map lacks (the first pixel of it, and how many there are).
Bytes restoreColourMap(const Bytes& before, const Bytes& edited, const std::string& beforeName,
                       const std::string& editedName);

}  // namespace fief_source
