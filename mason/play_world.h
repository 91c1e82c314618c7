// Playing the world: fief on the world as it stands in the editor, in the
// same window, and the editor back as it was however the game ended.
#pragma once

#include "mason/mason_state.h"
#include "platform/machine.h"

namespace mason {

// The five world files are built in a private temporary folder (never in the
// world's own) and fief runs there as `./run fief` would start it; with
// `atCursor` the player is set down at the cursor before the first frame, as
// a portal would put it there. How the game ended is shown in the status bar.
void playTest(platform::Machine& m, MasonState& s, bool atCursor);

}  // namespace mason
