// The cell form (the cursor's cell's four values, checked as they are typed)
// and the tile picker (the 256 tiles as a 16 × 16 sheet).
#pragma once

#include <optional>

#include "mason/mason_state.h"
#include "platform/machine.h"

namespace mason {

// Edits the cursor's cell; Enter keeps the values (one undo step), Escape drops them.
void runCellForm(platform::Machine& m, MasonState& s);

// The tile picker from tile `start`: the chosen tile, or nothing after Escape.
std::optional<int> pickTile(platform::Machine& m, MasonState& s, int start);

// The tile picker for the current pen's tile.
void choosePenTile(platform::Machine& m, MasonState& s);

// Whether the form lets argument `argument` (2 argA, 3 argB, 1 the tile, 0
// the kind) of a cell of `kind` take `value`.
bool formAllows(int kind, int argument, int value);

}  // namespace mason
