// The world as fief-world holds it between its binary and its source form: the
// five files' tables plus every part of the files that the tables do not hold
// (headers, cut or longer bodies, odd script lengths), so any bytes survive.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fief/world_format.h"

namespace fief_source {

using Bytes = std::vector<uint8_t>;

// The four memory-image files, in the order fief loads them (WORLD.SCR comes third).
enum ImageFile : int { paletteFile = 0, tileFile = 1, itemFile = 2, mapFile = 3 };
inline constexpr std::array<const char*, 4> imageFileNames = {fief::paletteFileName, fief::tileFileName,
                                                              fief::itemFileName, fief::mapFileName};
using fief::itemWords;
using fief::mapIndex;
using fief::maxScriptLength;
using fief::paletteWords;
using fief::pixelsPerTile;
using fief::scriptFileName;

inline constexpr int tileBytes = 2 * fief::tileWords;  // 104: width, height, pixels
inline constexpr std::array<size_t, 4> tableBytes = {2 * paletteWords, size_t(fief::tileCount) * tileBytes,
                                                     2 * itemWords, 2 * fief::mapWords};

// The header fief-world writes: the memory-image mark, and segment and offset
// 0, which no reader looks at.
inline constexpr uint8_t imageMark = fief::memoryImageMark;
inline constexpr int imageHeaderBytes = fief::memoryImageHeaderBytes;
inline constexpr uint16_t defaultSegment = 0, defaultOffset = 0;
inline constexpr int tileWidthBits = 8 * fief::cellPixels, tileHeight = fief::cellPixels;  // 80, 10

// What a memory-image file holds besides its table, when it is not the plain
// header followed by exactly the table.
struct ImageRaw {
    std::optional<Bytes> wholeFile;  // a file too short for its header: its bytes as they are
    uint8_t mark = imageMark;
    uint16_t segment = defaultSegment, offset = defaultOffset;
    std::optional<uint16_t> length;  // the length field, when it is not the table's size
    std::optional<size_t> bodyCut;   // the file ends this many bytes after its header, inside the table
    Bytes trailing;                  // bytes after the table

    bool plain() const {
        return !wholeFile && mark == imageMark && segment == defaultSegment && offset == defaultOffset && !length &&
               !bodyCut && trailing.empty();
    }
    bool operator==(const ImageRaw&) const = default;
};

struct WorldModel {
    std::array<int16_t, paletteWords> palette{};                        // entry n, channel c at n + 256 · c
    std::array<std::array<int16_t, 2>, fief::tileCount> tileHeader{};   // width in bits, height
    std::array<uint8_t, fief::tileCount * pixelsPerTile> tilePixels{};  // tile n's 100 pixels at 100 · n
    std::array<int16_t, itemWords> items{};
    std::array<int16_t, fief::mapWords> map{};  // the layout of fief's WorldMap
    std::array<Bytes, fief::scriptCount> scripts;

    std::array<ImageRaw, 4> images;
    std::array<std::optional<uint16_t>, fief::scriptCount> scriptLength;  // 32768 … 65535: read as empty
    Bytes scriptTrailing;                                                 // bytes after the 256th script
    std::optional<size_t> scriptFileSize;                                 // WORLD.SCR ends early, after this many bytes

    WorldModel() {
        for (auto& h : tileHeader) h = {tileWidthBits, tileHeight};
    }
    bool operator==(const WorldModel&) const = default;
};

}  // namespace fief_source
