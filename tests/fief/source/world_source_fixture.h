// Small worlds for the fief-world tests: a plain world built in memory, its
// source files, and text edits of them.
#pragma once

#include <string>

#include "fief/source/map_source.h"
#include "fief/source/world_binary.h"
#include "fief/source/world_source.h"

namespace world_testing {

using namespace fief_source;

// Walls on the ring, floor inside, a grey palette, one actor with a script.
inline WorldModel plainWorld() {
    WorldModel w;
    for (int y = -1; y <= fief::playfieldRows; ++y)
        for (int x = -1; x <= fief::playfieldColumns; ++x) {
            const bool ring = x == -1 || y == -1 || x == fief::playfieldColumns || y == fief::playfieldRows;
            setCell(w.map, x, y, ring ? Cell{fief::wall, 2, 0, 0} : Cell{fief::floor, 1, 0, 0});
        }
    setCell(w.map, 5, 5, {fief::actor, 20, 1, 1});
    setCell(w.map, 30, 18, {fief::portal, 3, 101, 0});  // the way out
    w.scripts[1] = {fief::label, 1, fief::stepToward, fief::goToLabel, 1};
    for (int i = 0; i < paletteWords; ++i) w.palette[i] = int16_t(i % 64);
    for (size_t i = 0; i < w.tilePixels.size(); ++i) w.tilePixels[i] = uint8_t(i * 7);
    w.items[1] = 30;
    w.items[2] = 31;
    return w;
}

inline std::string textOf(const Bytes& b) { return std::string(b.begin(), b.end()); }
inline Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The world's sources with one text file replaced.
inline SourceFiles withFile(const WorldModel& w, const std::string& file, const std::string& text) {
    SourceFiles files = emitSource(w);
    files[file] = bytesOf(text);
    return files;
}

inline Bytes dumpThenBuild(const WorldFiles& files, ImageFile f) {
    return encodeWorld(parseSource(emitSource(decodeWorld(files)))).images[f];
}

}  // namespace world_testing
