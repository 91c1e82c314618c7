// What both fief-world targets require of a world: the source that dump
// writes for it builds back into exactly the given files.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "fief/source/source_text.h"
#include "fief/source/world_binary.h"
#include "fief/source/world_source.h"

namespace fuzzing {

[[noreturn]] inline void worldFault(const char* what) {
    std::fprintf(stderr, "fief-world: %s\n", what);
    std::abort();
}

inline void requireDumpBuildsBack(const fief_source::WorldModel& world, const fief_source::WorldFiles& files) {
    fief_source::WorldModel rebuilt;
    try {
        rebuilt = fief_source::parseSource(fief_source::emitSource(world));
    } catch (const fief_source::SourceError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        worldFault("the source that dump writes does not build");
    }
    if (fief_source::encodeWorld(rebuilt) != files) worldFault("dump then build changed the files");
}

}  // namespace fuzzing
