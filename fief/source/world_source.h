// A world's source directory as file contents, and the exchange between it and
// the WorldModel: tiles.png, map.txt, items.txt, scripts.txt and, when the
// readable files cannot hold everything, raw.txt.
#pragma once

#include <map>
#include <string>

#include "fief/source/source_map.h"
#include "fief/source/world_model.h"

namespace fief_source {

inline constexpr char tileSourceName[] = "tiles.png";

using SourceFiles = std::map<std::string, Bytes>;  // file name → contents

// Throws SourceError naming the file and line of the first fault.
WorldModel parseSource(const SourceFiles& files, SourceMap* where = nullptr);

SourceFiles emitSource(const WorldModel& world);

}  // namespace fief_source
