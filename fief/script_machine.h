// The actor turn: every registered actor runs its byte-code script once a frame.
#pragma once

#include "fief/fief_state.h"
#include "platform/machine.h"

namespace fief {

// Turns for actors 1 … actorCount, in order.
void runActors(platform::Machine& m, FiefState& s);

// Jumps actor a behind the first label that carries its pending signal.
void findLabel(FiefState& s, int a);

}  // namespace fief
