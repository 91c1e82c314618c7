// Reading the five world files into the world tables.
#pragma once

#include "fief/fief_state.h"
#include "platform/machine.h"

namespace fief {

// WORLD.PAL, WORLD.TIL, WORLD.INV, WORLD.SCR and WORLD.000, in that order.
void loadWorld(platform::Machine& m, FiefState& s);

}  // namespace fief
