// Projectiles: the player's fire, launching, the two moves a frame, removal.
#pragma once

#include <cstdint>

#include "fief/fief_state.h"
#include "platform/machine.h"

namespace fief {

// Adds a projectile on cell (x, y) flying by (dx, dy): it carries the cell's
// values and shows its picture tile and its damage in the map. The caller has
// checked the cell and the table's room.
void addShot(platform::Machine& m, FiefState& s, int x, int y, int dx, int dy, int16_t tile, int16_t damage);

// The fire keys: launches the player's projectile if it can; the step is (0, 0) after.
void fireShot(platform::Machine& m, FiefState& s);

// Two passes, each moving every live projectile one cell.
void moveShots(platform::Machine& m, FiefState& s);

void removeShot(FiefState& s);

}  // namespace fief
