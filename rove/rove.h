// rove, the maze walk: its entry point and the module name of its reports.
#pragma once

#include "platform/machine.h"
#include "rove/rove_state.h"

namespace rove {

inline constexpr char moduleName[] = "ROVE    ";

// Builds the maze and walks it until Escape.
void runRove(platform::Machine& m);

// The start-up up to the walk: seeds the random numbers from the clock, builds
// the maze, sets the screen mode, builds the images and draws the frames.
void startRove(platform::Machine& m, RoveState& s);

}  // namespace rove
