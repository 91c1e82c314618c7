// The game-over lettering and the fades that end a game quit from the pause screen.
#pragma once

#include "fief/fief_state.h"
#include "platform/machine.h"

namespace fief {

[[noreturn]] void runGameOver(platform::Machine& m, FiefState& s);

}  // namespace fief
