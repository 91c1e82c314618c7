// The modal box in which an actor's script shows text lines and asks for choices.
#pragma once

#include "fief/fief_state.h"
#include "platform/machine.h"

namespace fief {

// Runs actor a's script from actorPc[a] + 1 in the box until a leaving
// operation, then waits for a key and redraws the playfield.
void runDialogueBox(platform::Machine& m, FiefState& s, int a);

}  // namespace fief
