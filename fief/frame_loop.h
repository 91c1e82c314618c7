// The game itself: start-up, one frame in its steps, the key table.
#pragma once

#include "fief/fief_state.h"
#include "platform/machine.h"
#include "platform/pad.h"

namespace fief {

// Seeds, loads, places, registers, sets the screen up and fades the world in.
void startFief(platform::Machine& m, FiefState& s);

// The keys of the key table a game pad gives: the d-pad steps, the face
// buttons fire by their place, Start pauses, Back stops.
platform::PadKeyTable padKeys();

// One frame: key, carried movement, target, cell effect, move, projectiles,
// actors, colours.
void runFrame(platform::Machine& m, FiefState& s);

}  // namespace fief
