// Notes for world authors on standard error: a script that ran away or left
// the byte-code format, named by actor, script and position, once per actor.
#pragma once

#include <string_view>

#include "fief/fief_state.h"

namespace fief {

// Writes "fief: actor A, script S, position P: WHAT" unless actor a has been
// noted before; play goes on either way.
void noteForAuthor(FiefState& s, int a, int position, std::string_view what);

}  // namespace fief
