// fief, the tile-world game: its entry point and the module name of its reports.
#pragma once

#include "platform/machine.h"

namespace fief {

inline constexpr char moduleName[] = "FIEF    ";

// Loads the world in the current directory and plays it to its end.
void runFief(platform::Machine& m);

}  // namespace fief
