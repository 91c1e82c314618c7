// The playfield on the screen: a cell's tile pasted at its place, all 640
// cells, and a mover's move from one cell to another as the picture shows it.
#pragma once

#include "fief/fief_state.h"
#include "platform/machine.h"

namespace fief {

// Pastes the tile of cell (x, y) with its top-left corner at (10x, 10y). A
// paste the machine refuses (a cell off the screen, a tile that does not fit
// there) ends the run with "Illegal function call", saying on standard error
// what in the world is to blame.
void drawCell(platform::Machine& m, FiefState& s, int x, int y);

// All 640 cells of the playfield, column by column.
void drawPlayfield(platform::Machine& m, FiefState& s);

// Mover e, lifted off its cell, goes to (x, y): the cell it left is drawn, the
// mover is placed on (x, y) and drawn there.
void moveLifted(platform::Machine& m, FiefState& s, int e, int x, int y);

}  // namespace fief
