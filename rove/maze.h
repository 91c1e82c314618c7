// The maze and its look: building the random maze, drawing and capturing the
// cell images, the fixed decoration, and the 9 × 9-cell window.
#pragma once

#include "platform/machine.h"
#include "rove/rove_state.h"

namespace rove {

// Fills mazeCells: a wall ring around random cells, the start cell (5, 5) open.
void buildMaze(platform::Machine& m, RoveState& s);

// Draws each image at the screen's top-left corner and captures it.
void buildCellImages(platform::Machine& m, RoveState& s);

// The star field, the frames with their corner points, the green background
// and the black bottom text row.
void drawFrames(platform::Machine& m, const RoveState& s);

// Pastes the 81 cells of the window around (viewX, viewY).
void drawView(platform::Machine& m, const RoveState& s);

}  // namespace rove
