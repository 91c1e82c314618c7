// The pointer on the map: a click moves the cursor and plots, dragging draws,
// the second button picks the cell under it into the pen.
#pragma once

#include "mason/mason_state.h"
#include "platform/pointer.h"

namespace mason {

// One pointer event on the map; a stroke (press, drags, release) is one undo step.
void runPointer(MasonState& s, const platform::PointerEvent& event);

}  // namespace mason
