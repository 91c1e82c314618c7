// The walk: the endless key loop that moves the walker through the maze, lets
// the window follow it and collects the command line.
#pragma once

#include "platform/machine.h"
#include "rove/rove_state.h"

namespace rove {

// Draws the window and walks until Escape ends the program; never returns.
[[noreturn]] void walkLoop(platform::Machine& m, RoveState& s);

// Moves the window one cell when the walker is near its edge, and the walker
// 20 pixels the other way; false when no move was needed.
bool scrollView(RoveState& s);

// Takes a lowercase letter or blank (up to 35), or a backspace; ignores the rest.
void editCommandText(platform::Text& commandText, const platform::KeyString& key);

// Tries one step for an extended key (byte 0 and a scan code): true when the
// point looked at ahead is walkable and the walker moved.
bool stepWalker(RoveState& s, const platform::KeyString& key);

// The maze cell under a screen point of the window.
int16_t cellUnder(const RoveState& s, int x, int y);

}  // namespace rove
