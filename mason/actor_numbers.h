// The actors' numbers on the map (N), as fief gives them at the start of a
// game: the numbers sendSignal names actors by, read off the map.
#pragma once

#include "mason/mason_state.h"
#include "platform/machine.h"

namespace mason {

// The numbers as the map now gives them; the cells whose number changed are
// marked to be drawn again. Allocates nothing.
void numberActors(MasonState& s);

// Each numbered cell's number in its top-left corner, light on dark; cells
// under the status bar are left to it.
void drawActorNumbers(platform::Machine& m, const MasonState& s);

// N: the numbers shown, or hidden again.
void toggleActorNumbers(MasonState& s);

}  // namespace mason
