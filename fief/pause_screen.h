// The pause and inventory screen.
#pragma once

#include "fief/fief_state.h"
#include "platform/machine.h"

namespace fief {

// Returns when the player goes back to the game; quitting ends the program
// through the game-over screen.
void runPauseScreen(platform::Machine& m, FiefState& s);

}  // namespace fief
