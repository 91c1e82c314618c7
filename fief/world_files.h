// Reading the five world files into the world tables.
#pragma once

#include "fief/fief_state.h"
#include "platform/machine.h"

namespace fief {

// WORLD.PAL, WORLD.TIL, WORLD.INV, WORLD.SCR and WORLD.000, in that order. In
// a folder that holds none of them, a line on standard error first says what
// fief wants there.
void loadWorld(platform::Machine& m, FiefState& s);

}  // namespace fief
