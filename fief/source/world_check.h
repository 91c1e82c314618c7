// The findings a world author needs: errors for what makes fief end with an
// error report or leave its format, warnings for the rest.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fief/source/findings.h"
#include "fief/source/map_source.h"
#include "fief/source/source_map.h"
#include "fief/source/world_model.h"
#include "fief/source/world_source.h"

namespace fief_source {

// With a source map the places are source files and lines, else world files.
std::vector<Finding> checkWorld(const WorldModel& world, const SourceMap* where = nullptr);

// Rules the check judges a world by, for an editor that asks them at every
// key: each reads only what it names and allocates nothing.
//
// The actor cells of the playfield besides the player's start: fief's tables
// take fief::maxActorCells of them.
int actorCellsBesidesStart(const std::array<int16_t, fief::mapWords>& map);
// An actor cell under the player's start is never registered.
bool actorUnderStart(const std::array<int16_t, fief::mapWords>& map);
// A portal (not the exit) whose destination is no playfield cell never carries the player.
bool portalLeadsOff(const Cell& c);
// An actor cell that names a script (1 … 255) holding nothing.
bool actorScriptEmpty(const WorldModel& world, const Cell& c);

// A source read and checked in one pass, as check and build do: the faults of
// its files, then the findings of the world they give. Findings placed in a
// file with faults are left out, and all of them when the map has faults
// (every check reads the map), since they would judge what the reading made
// of a broken line.
struct SourceCheck {
    WorldModel world;
    std::vector<Finding> findings;
};
SourceCheck checkSource(const SourceFiles& files);

}  // namespace fief_source
