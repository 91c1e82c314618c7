// fief, the tile-world game: its entry point and the module name of its reports.
#pragma once

#include "platform/machine.h"

namespace fief {

struct FiefState;

inline constexpr char moduleName[] = "FIEF    ";

// Loads the world in the current directory and plays it to its end.
void runFief(platform::Machine& m);
// The same on tables the caller keeps, to learn how the play ended
// (exitRequested is set when the world was left by its exit).
void runFiefOn(platform::Machine& m, FiefState& s);

}  // namespace fief
