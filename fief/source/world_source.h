// A world's source directory as file contents, and the exchange between it and
// the WorldModel: tiles.png, map.txt, items.txt, scripts.txt and, when the
// readable files cannot hold everything, raw.txt.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "fief/source/findings.h"
#include "fief/source/item_source.h"
#include "fief/source/map_source.h"
#include "fief/source/raw_source.h"
#include "fief/source/script_source.h"
#include "fief/source/source_map.h"
#include "fief/source/world_model.h"

namespace fief_source {

inline constexpr char tileSourceName[] = "tiles.png";

// The files of a source, in the order they are read.
inline constexpr std::array<const char*, 5> sourceFileNames = {tileSourceName, mapSourceName, itemSourceName,
                                                               scriptSourceName, rawSourceName};

using SourceFiles = std::map<std::string, Bytes>;  // file name → contents

// Reads every file through to its end, adding each fault to `errors` with its
// file and line; the world returned is whole only when no error was added.
WorldModel parseSource(const SourceFiles& files, SourceMap* where, std::vector<Finding>& errors);

// The same, throwing SourceError with the first fault.
WorldModel parseSource(const SourceFiles& files, SourceMap* where = nullptr);

SourceFiles emitSource(const WorldModel& world);

}  // namespace fief_source
