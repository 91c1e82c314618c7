// The map on the screen as fief first shows it, drawn by fief's own drawing,
// with the cursor and the block over it.
#pragma once

#include "mason/mason_state.h"
#include "platform/machine.h"

namespace mason {

// The screen as fief's start-up leaves it: the colour table black, the 640
// cells drawn, the world palette faded in.
void showMap(platform::Machine& m, MasonState& s);

// Every cell again, then the cursor, the block and the status bar.
void redrawAll(platform::Machine& m, MasonState& s);

// The cells marked changed, then what lies over them; the cursor blinks.
void redrawChanged(platform::Machine& m, MasonState& s);

// The palette entries changed since into the screen's colour table (an entry
// that cycles where the cycling last showed it).
void showChangedColours(platform::Machine& m, MasonState& s);

// The cells under the cursor and the block (shown or not) are drawn again
// at the next redraw: called before either moves.
void markOverlaysChanged(MasonState& s);

}  // namespace mason
