// The game itself: start-up, drawing cells, one frame in its steps, the key table.
#pragma once

#include "fief/fief_state.h"
#include "platform/machine.h"

namespace fief {

// Pastes the tile of cell (x, y) with its top-left corner at (10x, 10y).
void drawCell(platform::Machine& m, FiefState& s, int x, int y);

// All 640 cells of the playfield, column by column.
void drawPlayfield(platform::Machine& m, FiefState& s);

// Seeds, loads, places, registers, sets the screen up and fades the world in.
void startFief(platform::Machine& m, FiefState& s);

// One frame: key, carried movement, target, cell effect, move, projectiles,
// actors, colours.
void runFrame(platform::Machine& m, FiefState& s);

}  // namespace fief
