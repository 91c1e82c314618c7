// The check's findings on the world as it stands in the editor, listed on a
// screen of their own, each with the cell it names to jump to.
#pragma once

#include "mason/mason_state.h"
#include "mason/screen_keys.h"
#include "platform/machine.h"

namespace mason {

// Up and Down choose a finding, Enter takes the cursor to its cell (or opens
// the script editor at its line of scripts.txt, or mends the ring), F1 shows
// the keys, any other key goes back to the map. True when the window was
// closed in the script editor (the map's leaving question follows).
bool showFindings(platform::Machine& m, MasonState& s);

// The findings list's keys, as F1 shows them.
ScreenHelp findingsHelp();

// A note for the status bar when an edit breaks one of the check's rules
// (fief_source's, as the check list judges by them): more actor cells than
// fief's tables hold, an actor on the player's start, a portal at the cursor
// that leads nowhere, an actor at the cursor without a script. Empty when
// there is none; allocates nothing.
const char* mapNote(const MasonState& s);

}  // namespace mason
