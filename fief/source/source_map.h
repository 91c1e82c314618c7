// Where each part of a built world came from in its source, so that the
// findings of a check name a file and a line.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "fief/fief_state.h"

namespace fief_source {

struct Place {
    std::string file;
    int line = 0;
};

struct SourceMap {
    std::array<Place, fief::planeWords> cells;    // by map cell, in the map's own order
    std::array<Place, fief::planeWords> legends;  // the legend line of the cell's character; none for a raw cell
    std::array<char, fief::planeWords> legendChars{};
    std::array<Place, 256> items;
    std::array<std::vector<int>, fief::scriptCount> scriptLines;  // line of each script byte
    std::array<int, fief::scriptCount> scriptStart{};             // line of "script N"
    std::vector<Place> rawParts;                                  // every line of raw.txt that holds something
    int paletteEntries = 256;  // the tile sheet's colour map; the entries past it are black
};

}  // namespace fief_source
