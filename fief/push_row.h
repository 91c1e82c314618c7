// Pushing a row of pushable cells one step along the mover's step.
#pragma once

#include "fief/fief_state.h"
#include "platform/machine.h"

namespace fief {

// Reads targetX, targetY and the step; leaves the step as it was when the row
// moved, or (0, 0) when it stays.
void pushRow(platform::Machine& m, FiefState& s);

}  // namespace fief
