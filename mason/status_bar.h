// The two-row status bar over the map: the cursor's cell, the pens, the mode
// and "F1 help", at the bottom, or at the top while the cursor is in the
// lower half; Tab hides and shows it.
#pragma once

#include "mason/mason_state.h"
#include "platform/machine.h"

namespace mason {

// Whether the bar drawn at text row `barRow` (-1: none) covers map row y.
bool statusBarCovers(int barRow, int y);

// Where the bar belongs now; the cells it leaves are marked to be drawn again.
void moveStatusBar(MasonState& s);

// Draws the bar when its text changed or cells were drawn over it.
void drawStatusBar(platform::Machine& m, MasonState& s);

// The cell's kind by name, or its number.
void appendKind(platform::Text& out, int kind);

// Picks the cursor's cell into the current pen slot and says on the bar
// which slot it replaced, with what, and what it held before.
void pickAndSay(MasonState& s);

}  // namespace mason
