// The editing commands on the map: plot, pick, fill, blocks, undo and redo.
// They change the world's map, record each change for undo and mark the cells
// to draw again; none of them draws or allocates.
#pragma once

#include "mason/mason_state.h"

namespace mason {

Cell cellAt(const MasonState& s, int x, int y);
const Cell& pen(const MasonState& s);

// The one way a cell changes: the map, the undo history and the redraw.
void changeCell(MasonState& s, int x, int y, const Cell& value);

// Tile n's pixels as the world holds them, and the one way they change: the
// world, the tiles fief's drawing reads, the undo history, and the map cells
// that show the tile drawn again.
TilePixels tilePixels(const MasonState& s, int n);
void changeTile(MasonState& s, int n, const TilePixels& pixels);
// A palette entry's components, 0 … 63 each (a step of its own); the screen's
// colour table takes it at the next redraw.
void changeColour(MasonState& s, int entry, int red, int green, int blue);
// The tile the pause screen shows for an item (a step of its own).
void changeItemTile(MasonState& s, int item, int tile);

void plot(MasonState& s);  // the pen at the cursor
void pick(MasonState& s);  // the cell at the cursor into the current pen slot
// The four-way connected cells equal to the cursor's (all four values) become the pen.
void fill(MasonState& s);

// The first press marks a corner, the second the opposite one (the block is
// then marked), a third starts again.
void markCorner(MasonState& s);
// The block being marked (corner to cursor) or marked; empty when there is none.
Block shownBlock(const MasonState& s);
void copyBlock(MasonState& s);
void cutBlock(MasonState& s);     // copy, then floor
void deleteBlock(MasonState& s);  // floor, nothing copied
// The clipboard with its top-left cell at the cursor, cut off at the playfield's edges.
void pasteBlock(MasonState& s);

// The ring around the playfield, which fief needs all wall and the cursor
// never reaches: each ring cell that is not a wall of a tile 0 … 255 becomes
// the ring's commonest such wall (a wall of tile 0 when it has none), as one
// undo step. How many cells changed.
int mendRing(MasonState& s);

void undoStep(MasonState& s);
void redoStep(MasonState& s);

}  // namespace mason
