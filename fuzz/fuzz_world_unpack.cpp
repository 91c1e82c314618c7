// A packed world from anywhere: any bytes are either refused with a PackError
// or give a world that packs and unpacks back to itself.
#include <cstdlib>
#include <span>

#include "fief/source/world_pack.h"

namespace {

bool same(const fief_source::PackedWorld& a, const fief_source::PackedWorld& b) {
    return a.name == b.name && a.source == b.source && a.built == b.built && a.plays == b.plays;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace fief_source;
    PackedWorld world;
    try {
        world = unzipWorld(std::span(data, size));
    } catch (const PackError&) {
        return 0;
    }
    if (!same(unzipWorld(zipWorld(world)), world)) std::abort();
    return 0;
}
