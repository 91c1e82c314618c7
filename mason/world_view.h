// The world is held twice: `MasonState::world`, the source model that is
// saved, and `MasonState::view`, the tables fief's drawing reads. Every write
// of a tile, a palette entry, an item's tile or a map cell goes through one of
// these, which change both copies and mark what the screen draws again; the
// whole world is replaced only through setWorld. The scripts are the model's
// alone: fief's drawing does not read them.
#pragma once

#include "mason/mason_state.h"

namespace mason {

// The world taken whole (at an opening and a reload), the view laid out from it.
void setWorld(MasonState& s, fief_source::WorldModel&& world);

// The view laid out again from the world as it stands, as fief's start-up
// leaves its tables: the player on its start cell. The cursor's and the
// texts' colours are chosen from the palette anew.
void setUpView(MasonState& s);

// One cell of the map (of the playfield, or of the ring around it). The view keeps the player on its start cell,
// holding the start cell's value as the player's carried cell, as fief does.
void writeCell(MasonState& s, int x, int y, const Cell& value);
// Tile n's pixels; the map's cells that show the tile are drawn again.
void writeTile(MasonState& s, int n, const uint8_t* pixels);
// A palette entry's components; the screen's colour table takes it at the next
// redraw. The cursor's and the texts' colours are chosen anew, and where the
// choice changes the whole map is drawn again.
void writeColour(MasonState& s, int entry, int red, int green, int blue);
// The tile the pause screen shows for an item.
void writeItemTile(MasonState& s, int item, int tile);

// Perceived brightness of a colour of the world palette.
int brightness(const fief_source::WorldModel& w, int n);

}  // namespace mason
