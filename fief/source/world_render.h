// The playfield as fief first shows it, drawn by the engine's own start-up on
// a windowless machine, as a PNG.
#pragma once

#include <filesystem>

#include "fief/source/world_model.h"

namespace fief_source {

// Loads the world in `dir` the way fief does (so a world fief refuses is
// refused here with its message) and returns a PNG of 320 × 200 pixels, each
// enlarged to scale × scale. Throws std::runtime_error.
Bytes renderWorld(const std::filesystem::path& dir, int scale);

}  // namespace fief_source
