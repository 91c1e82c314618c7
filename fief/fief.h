// fief, the tile-world game: its entry point and the module name of its reports.
#pragma once

#include <optional>

#include "platform/machine.h"

namespace fief {

struct FiefState;

inline constexpr char moduleName[] = "FIEF    ";

// A cell of the map the player is set down on once the world is shown, as a
// portal would put it there: an editor's play from where its cursor is.
struct SetDown {
    int x, y;
};

// Loads the world in the current directory and plays it to its end.
void runFief(platform::Machine& m);
// The same on tables the caller keeps, to learn how the play ended
// (exitRequested is set when the world was left by its exit), with the
// player set down at `at` when one is given.
void runFiefOn(platform::Machine& m, FiefState& s, std::optional<SetDown> at = std::nullopt);

}  // namespace fief
