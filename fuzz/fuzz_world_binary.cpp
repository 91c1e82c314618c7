// fief-world on world files of any bytes: decoding gives back the same bytes
// when encoded again, the check runs, and the source that dump writes builds
// into the same five files, byte for byte. Input: WORLD.PAL, WORLD.TIL,
// WORLD.INV, WORLD.SCR and WORLD.000, cut by the separator line; a missing
// part is an empty file.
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

Bytes bytesOf(std::string_view part) { return Bytes(part.begin(), part.end()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string_view> parts = fuzzing::splitParts(data, size, 5);
    auto part = [&](size_t i) { return i < parts.size() ? bytesOf(parts[i]) : Bytes{}; };
    WorldFiles files;
    files.images[paletteFile] = part(0);
    files.images[tileFile] = part(1);
    files.images[itemFile] = part(2);
    files.scripts = part(3);
    files.images[mapFile] = part(4);

    const WorldModel world = decodeWorld(files);
    if (encodeWorld(world) != files) fuzzing::worldFault("decoding and encoding again changed the files");
    checkWorld(world);
    fuzzing::requireDumpBuildsBack(world, files);
    return 0;
}
