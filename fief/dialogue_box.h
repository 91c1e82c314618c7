// The modal box in which an actor's script shows text lines and asks for choices.
#pragma once

#include "fief/fief_state.h"
#include "platform/machine.h"

namespace fief {

// Runs actor a's script from actorPc[a] + 1 in the box until a leaving
// operation, then waits for a key and redraws the playfield.
void runDialogueBox(platform::Machine& m, FiefState& s, int a);

// The box as runDialogueBox opens it, up to its first key wait: a full page,
// an askChoice (whose digit it does not wait for) or the operation that
// closes it. Then a key, and the picture is left as it is. For an editor that
// shows an author the box a script opens; s is changed as the box changes it.
void previewDialogueBox(platform::Machine& m, FiefState& s, int a);

}  // namespace fief
