// The palette editor: the 256 colours as a 16 × 16 grid in a panel over one
// half of the map, the other half shown through the palette being edited.
#pragma once

#include "mason/mason_state.h"
#include "mason/screen_keys.h"
#include "platform/machine.h"

namespace mason {

// Edits the palette until Escape, from the colour of the cursor's cell's
// tile's top-left pixel; each change is a step of the one undo history.
void editPalette(platform::Machine& m, MasonState& s);

// The palette editor's keys and pointer, as F1 shows them.
ScreenHelp paletteHelp();

}  // namespace mason
