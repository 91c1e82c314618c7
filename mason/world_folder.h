// The world's folder (the current directory): preparing it, opening its
// source, building the five world files from the editor's state, and saving.
#pragma once

#include <string>
#include <vector>

#include "fief/source/world_binary.h"
#include "mason/mason_state.h"

namespace mason {

struct Opening {
    std::vector<std::string> errors;    // "FILE:LINE: what": the world is not opened
    std::vector<std::string> warnings;  // shown once, then the world opens
    std::string note;                   // what was made in the folder first, or empty
};

// A folder without source gets one (the demo world's, or a dump of the five
// world files it holds), then its source is read and checked; without errors
// the world is in s and the screen's tables are set up.
Opening openWorld(MasonState& s);

// The source as the editor holds it: the files as opened, map.txt changed
// only where the map was edited, and the world they build; `refusal` says why
// when the map cannot be written so (the legend is full, raw.txt fixes an
// edited cell), and the rest is then not to be used.
struct EditedSource {
    fief_source::SourceFiles files;
    fief_source::WorldModel world;
    std::string refusal;
};
EditedSource editedSource(const MasonState& s);

// Writes the source files that changed and the five world files, all or none.
// Empty when saved, else why not; the editor's state stays either way.
std::string saveWorld(MasonState& s);

// Whether the map is as last opened or saved.
bool unchanged(const MasonState& s);

}  // namespace mason
