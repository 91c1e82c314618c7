// raw.txt: the parts of the world files that the readable sources cannot hold,
// as numbers and bytes. dump writes it only when a world needs it, and check
// warns about every line of it.
#pragma once

#include <string>
#include <vector>

#include "fief/source/findings.h"
#include "fief/source/map_source.h"
#include "fief/source/source_map.h"
#include "fief/source/world_model.h"

namespace fief_source {

inline constexpr char rawSourceName[] = "raw.txt";

// Applies raw.txt to a world whose readable parts are already in; each faulty
// line is an error in `errors`.
void parseRaw(std::string_view text, WorldModel& world, SourceMap* where, FileErrors& errors);

// raw.txt for the parts of `world` that the readable files cannot hold, with
// the map cells that found no legend character; empty when there are none.
std::string emitRaw(const WorldModel& world, const std::vector<PlacedCell>& unlisted);

}  // namespace fief_source
