// What both fief-world targets require of a world: the source that dump
// writes for it builds back into exactly the given files.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "tools/fief_world/source_text.h"
#include "tools/fief_world/world_binary.h"
#include "tools/fief_world/world_source.h"

namespace fuzzing {

[[noreturn]] inline void worldFault(const char* what) {
    std::fprintf(stderr, "fief-world: %s\n", what);
    std::abort();
}

inline void requireDumpBuildsBack(const fief_world::WorldModel& world, const fief_world::WorldFiles& files) {
    fief_world::WorldModel rebuilt;
    try {
        rebuilt = fief_world::parseSource(fief_world::emitSource(world));
    } catch (const fief_world::SourceError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        worldFault("the source that dump writes does not build");
    }
    if (fief_world::encodeWorld(rebuilt) != files) worldFault("dump then build changed the files");
}

}  // namespace fuzzing
