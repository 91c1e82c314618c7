// The tile painter: a tile's pixels as a zoom grid beside the tile at its real
// size, the tile in place on a strip of the map, and the palette to paint from.
#pragma once

#include "mason/mason_state.h"
#include "mason/screen_keys.h"
#include "platform/machine.h"

namespace mason {

// Paints tile n until Escape; each change is a step of the one undo history,
// and the map, drawn again on leaving, shows it.
void paintTile(platform::Machine& m, MasonState& s, int n);

// The painter on the cursor's cell's tile, or on one chosen in the tile picker first.
void paintCursorTile(platform::Machine& m, MasonState& s);
void paintPickedTile(platform::Machine& m, MasonState& s);

// The painter's keys and pointer, as F1 shows them.
ScreenHelp painterHelp();

}  // namespace mason
