// The item table as a list: each item's number, name (1 health, 2
// ammunition, 3 … 102 the inventory) and tile, marked where the map or the
// scripts use it; a tile is given with the tile picker.
#pragma once

#include <bitset>

#include "mason/mason_state.h"
#include "mason/screen_keys.h"
#include "platform/machine.h"

namespace mason {

inline constexpr int firstItem = 1, lastItem = 102;

struct ItemUses {
    std::bitset<256> map, scripts;
};

// The items the map's pickups and locks and the scripts' item operations name.
ItemUses itemUses(const MasonState& s);

// The list until Escape; each tile given is a step of the one undo history.
void editItems(platform::Machine& m, MasonState& s);

// The item list's keys, as F1 shows them.
ScreenHelp itemListHelp();

}  // namespace mason
