// The five world files as bytes, and the exchange between those bytes and the
// WorldModel; decoding then encoding gives back any input byte for byte.
#pragma once

#include <array>

#include "fief/source/world_model.h"

namespace fief_source {

struct WorldFiles {
    std::array<Bytes, 4> images;  // WORLD.PAL, WORLD.TIL, WORLD.INV, WORLD.000
    Bytes scripts;                // WORLD.SCR
    bool operator==(const WorldFiles&) const = default;
};

WorldModel decodeWorld(const WorldFiles& files);
WorldFiles encodeWorld(const WorldModel& world);

// The table bytes of memory-image file f as the model holds them (tableBytes[f] long).
Bytes tableOf(const WorldModel& world, ImageFile f);

}  // namespace fief_source
