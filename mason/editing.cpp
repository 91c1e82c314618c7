// Every command ends its undo step except a plot in draw mode, so that a
// stroke of moves in draw mode is undone as one step.
#include "mason/editing.h"

#include <algorithm>

#include "fief/world.h"
#include "mason/world_view.h"

namespace mason {

namespace {

// The block a block command works on (also one still being marked), which
// the command then unmarks.
Block takeBlock(MasonState& s) {
    // The block must be read before the flag is cleared: while marking goes on, its corners come
    // from the mark and the cursor, and s.block is still empty.
    const Block b = shownBlock(s);
    s.markingBlock = false;
    s.block = {};
    return b;
}

void floorBlock(MasonState& s, const Block& b) {
    for (int y = b.top; y <= b.bottom; ++y)
        for (int x = b.left; x <= b.right; ++x) changeCell(s, x, y, s.floorCell);
    // changeCell passes over cells that are floor already, so the step holds just the cells that
    // differed.
    s.undo.closeStep();
}

// Sets a value back or forth in history without recording it again.
void restore(MasonState& s, const CellChange& c, const Cell& value, const uint8_t* pixels) {
    // The write functions are used since the change functions would record again. For a colour or
    // an item, value is laid out as changeColour and changeItemTile pack it: the entry or item
    // number first, then its new contents. A tile's pixels do not fit in a Cell and come through
    // the pointer.
    switch (c.target) {
        case ChangeTarget::cell: return writeCell(s, c.x, c.y, value);
        case ChangeTarget::colour: return writeColour(s, value[0], value[1], value[2], value[3]);
        case ChangeTarget::item: return writeItemTile(s, value[0], value[1]);
        case ChangeTarget::tile: return writeTile(s, value[0], pixels);
    }
}

// The ring's cells, going round from the top-left corner.
constexpr int ringCells = 2 * (columns + 2) + 2 * rows;
struct Place {
    int x, y;
};
// With 32 columns and 20 rows, n runs from 0 to 107: 0 is (-1, -1), 33 is (32, -1), 34 is (32, 0),
// 54 is (32, 20), 87 is (-1, 20), 88 is (-1, 19) and 107 is (-1, 0). Each corner belongs to the
// top or bottom run, so none comes twice.
Place ringCell(int n) {
    if (n < columns + 2) return {n - 1, -1};
    n -= columns + 2;
    if (n < rows) return {columns, n};
    n -= rows;
    if (n < columns + 2) return {columns - n, rows};
    return {-1, rows - 1 - (n - columns - 2)};
}

bool soundRingCell(const Cell& c) { return c[0] == fief::wall && c[1] >= 0 && c[1] <= 255; }

}  // namespace

// Returned as a copy, so that changeTile still has the old pixels after writeTile.
TilePixels tilePixels(const MasonState& s, int n) {
    TilePixels t;
    std::copy_n(&s.world.tilePixels[size_t(n) * fief::pixelsPerTile], fief::pixelsPerTile, t.begin());
    return t;
}

void changeTile(MasonState& s, int n, const TilePixels& pixels) {
    const TilePixels before = tilePixels(s, n);
    if (before == pixels) return;
    s.undo.recordTile(n, before, pixels);
    writeTile(s, n, pixels.data());
}

void changeColour(MasonState& s, int entry, int red, int green, int blue) {
    // The palette holds three runs of 256: all reds, then greens, then blues. Entry 5 has its
    // components at 5, 261 and 517.
    const Cell before{int16_t(entry), s.world.palette[entry], s.world.palette[entry + 256],
                      s.world.palette[entry + 512]};
    const Cell after{int16_t(entry), int16_t(red), int16_t(green), int16_t(blue)};
    if (before == after) return;
    s.undo.recordValue(ChangeTarget::colour, before, after);
    writeColour(s, entry, red, green, blue);
}

void changeItemTile(MasonState& s, int item, int tile) {
    const Cell before{int16_t(item), s.world.items[item], 0, 0}, after{int16_t(item), int16_t(tile), 0, 0};
    if (before == after) return;
    s.undo.recordValue(ChangeTarget::item, before, after);
    writeItemTile(s, item, tile);
}

Cell cellAt(const MasonState& s, int x, int y) { return fief_source::cellAt(s.world.map, x, y); }

const Cell& pen(const MasonState& s) { return s.pens[s.currentPen]; }

void changeCell(MasonState& s, int x, int y, const Cell& value) {
    // Cells off the playfield are silently ignored. pasteBlock relies on this for its clipping,
    // and mendRing has to record and write by itself because of it.
    if (!onPlayfield(x, y)) return;
    const Cell before = cellAt(s, x, y);
    if (before == value) return;
    s.undo.record(x, y, before, value);
    writeCell(s, x, y, value);
}

void plot(MasonState& s) {
    changeCell(s, s.cursorX, s.cursorY, pen(s));
    if (!s.drawMode) s.undo.closeStep();
}

void pick(MasonState& s) { s.pens[s.currentPen] = cellAt(s, s.cursorX, s.cursorY); }

void fill(MasonState& s) {
    const Cell from = cellAt(s, s.cursorX, s.cursorY), to = pen(s);
    // Without this a changed cell would still equal `from`, and the fill would push the same cells
    // for ever.
    if (from == to) return;
    // Cells are changed as they are pushed, so none is pushed twice.
    std::array<int16_t, playfieldCells> stack;
    int top = 0;
    auto visit = [&](int x, int y) {
        if (!onPlayfield(x, y) || cellAt(s, x, y) != from) return;
        changeCell(s, x, y, to);
        stack[top++] = int16_t(cellIndex(x, y));
    };
    visit(s.cursorX, s.cursorY);
    while (top > 0) {
        // Undoes cellIndex: 69 is column 5 of row 2, as 2 * 32 + 5.
        const int at = stack[--top], x = at % columns, y = at / columns;
        visit(x + 1, y);
        visit(x - 1, y);
        visit(x, y + 1);
        visit(x, y - 1);
    }
    s.undo.closeStep();
}

void markCorner(MasonState& s) {
    if (s.markingBlock) {
        // Taken while markingBlock is still set; after that shownBlock would return s.block, which
        // the first press emptied.
        s.block = shownBlock(s);
        s.markingBlock = false;
        return;
    }
    s.block = {};
    s.markingBlock = true;
    s.markX = s.cursorX;
    s.markY = s.cursorY;
}

Block shownBlock(const MasonState& s) {
    if (!s.markingBlock) return s.block;
    // Sorting the corners lets the second lie on any side of the first: a mark at (7, 3) and a
    // cursor at (2, 9) give columns 2 to 7, rows 3 to 9.
    return {std::min(s.markX, s.cursorX), std::min(s.markY, s.cursorY), std::max(s.markX, s.cursorX),
            std::max(s.markY, s.cursorY)};
}

void copyBlock(MasonState& s) {
    const Block b = takeBlock(s);
    // With no block the clipboard keeps what it held. Otherwise its cells are packed by the
    // block's own width: in a block 5 wide, column 2 of row 1 is cell 7.
    if (b.empty()) return;
    s.clipboard.width = b.width();
    s.clipboard.height = b.height();
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) s.clipboard.cells[y * b.width() + x] = cellAt(s, b.left + x, b.top + y);
}

void cutBlock(MasonState& s) {
    // Read first, as copyBlock unmarks the block; the copy must in turn come before the floor
    // overwrites the cells.
    const Block b = shownBlock(s);
    copyBlock(s);
    floorBlock(s, b);
}

void deleteBlock(MasonState& s) { floorBlock(s, takeBlock(s)); }

void pasteBlock(MasonState& s) {
    const Clipboard& c = s.clipboard;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) changeCell(s, s.cursorX + x, s.cursorY + y, c.cells[y * c.width + x]);
    s.undo.closeStep();
}

int mendRing(MasonState& s) {
    Cell wall{fief::wall, 0, 0, 0};
    int most = 0;
    for (int i = 0; i < ringCells; ++i) {
        const Place p = ringCell(i);
        const Cell c = cellAt(s, p.x, p.y);
        if (!soundRingCell(c)) continue;
        int n = 0;
        for (int j = 0; j < ringCells; ++j) n += cellAt(s, ringCell(j).x, ringCell(j).y) == c;
        // Only a higher count replaces the choice, so of equally common walls the first met from
        // the top-left corner wins. The choice is complete before any cell is changed.
        if (n > most) {
            most = n;
            wall = c;
        }
    }
    // Ends a step left open, such as a draw-mode stroke, so that the mending is undone alone.
    s.undo.closeStep();
    int mended = 0;
    for (int i = 0; i < ringCells; ++i) {
        const Place p = ringCell(i);
        const Cell before = cellAt(s, p.x, p.y);
        if (soundRingCell(before)) continue;
        s.undo.record(p.x, p.y, before, wall);
        writeCell(s, p.x, p.y, wall);
        ++mended;
    }
    s.undo.closeStep();
    return mended;
}

void undoStep(MasonState& s) {
    s.undo.undo([&](const CellChange& c, const Cell& value, const uint8_t* pixels) { restore(s, c, value, pixels); });
}

void redoStep(MasonState& s) {
    s.undo.redo([&](const CellChange& c, const Cell& value, const uint8_t* pixels) { restore(s, c, value, pixels); });
}

}  // namespace mason
