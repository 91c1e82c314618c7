// The pause and inventory screen.
#pragma once

#include "fief/fief_state.h"
#include "platform/machine.h"

namespace fief {

// Returns when the player goes back to the game; quitting ends the program
// through the game-over screen.
void runPauseScreen(platform::Machine& m, FiefState& s);

// Whether Q on the pause screen ended the game (the program ends after its
// game-over screen with the tables left so), as against the player's death.
bool quitFromPause(const FiefState& s);

}  // namespace fief
