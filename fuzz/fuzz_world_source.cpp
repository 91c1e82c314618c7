// fief-world build on sources of any bytes: a source either builds or is
// refused with a message naming its file and line; a world that builds is
// checked, its files decode and encode to the same bytes, and dumping it then
// building again gives the same files. Input: map.txt, items.txt,
// scripts.txt, raw.txt and tiles.png, cut by the separator line; an empty or
// missing part is a missing file.
#include <array>
#include <cstdio>
#include <cstdlib>

#include "fief/source/source_text.h"
#include "fief/source/world_binary.h"
#include "fief/source/world_check.h"
#include "fief/source/world_source.h"
#include "fuzz_parts.h"
#include "world_round_trip.h"

namespace {

using namespace fief_source;

constexpr std::array<const char*, 5> sourceNames{"map.txt", "items.txt", "scripts.txt", "raw.txt", tileSourceName};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string_view> parts = fuzzing::splitParts(data, size, sourceNames.size());
    SourceFiles source;
    for (size_t i = 0; i < parts.size(); ++i)
        if (!parts[i].empty()) source[sourceNames[i]] = Bytes(parts[i].begin(), parts[i].end());

    SourceMap where;
    WorldModel world;
    try {
        world = parseSource(source, &where);
    } catch (const SourceError&) {
        return 0;  // refused, with its file and line
    }
    checkWorld(world, &where);
    const WorldFiles files = encodeWorld(world);
    if (encodeWorld(decodeWorld(files)) != files) fuzzing::worldFault("the built files do not decode to themselves");
    fuzzing::requireDumpBuildsBack(world, files);
    return 0;
}
