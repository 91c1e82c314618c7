// The cell form (the cursor's cell's four values, checked as they are typed)
// and the tile picker (the 256 tiles as a 16 × 16 sheet).
#pragma once

#include <optional>

#include "mason/mason_state.h"
#include "mason/screen_keys.h"
#include "platform/machine.h"

namespace mason {

// Edits the cursor's cell; Enter keeps the values (one undo step), Escape drops them.
void runCellForm(platform::Machine& m, MasonState& s);

// The tile picker from tile `start`: the chosen tile, or nothing after Escape.
std::optional<int> pickTile(platform::Machine& m, MasonState& s, int start);

// The tile picker for the current pen's tile.
void choosePenTile(platform::Machine& m, MasonState& s);

// The form's and the picker's keys, as F1 shows them.
ScreenHelp cellFormHelp();
ScreenHelp tilePickerHelp();

}  // namespace mason
