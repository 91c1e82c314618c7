// The map as fief shows it: its own drawing, from the view that every write
// of the world keeps equal to it (mason/world_view.h).
#include "mason/map_view.h"

#include "fief/palette.h"
#include "fief/playfield.h"
#include "mason/actor_numbers.h"
#include "mason/editing.h"
#include "mason/screen_draw.h"
#include "mason/status_bar.h"

namespace mason {

namespace {

// Keeps the screen equal to s.view while drawing as little as it can. Edits elsewhere set bits in
// changedCells and changedColours, and redrawChanged uses them up once a frame: colours first,
// then the cells, then the overlays on top. showMap and redrawAll draw every cell instead and so
// drop the pending cell marks. The overlays save nothing of what they cover, so they are erased by
// drawing the cells beneath again; markOverlaysChanged must therefore run before the cursor or the
// block moves.
constexpr int cellPixels = fief::cellPixels;
constexpr int blinkFrames = 8;  // the cursor shows for 8 frames, then hides for 8
using fief::cycleGroup;
using fief::firstCycled;

void drawCell(platform::Machine& m, MasonState& s, int x, int y) { fief::drawCell(m, s.view, x, y); }

// Frames 0 to 7 give 0, which is even, so the cursor shows; frames 8 to 15 give 1, so it hides.
bool cursorShown(const MasonState& s) { return (s.frame / blinkFrames) % 2 == 0; }

// The cursor in two rings, bright outside and dark inside, so it shows on any tile.
void drawCursor(platform::Machine& m, const MasonState& s) {
    const int x = cellPixels * s.cursorX, y = cellPixels * s.cursorY;
    box(m, x, y, x + cellPixels - 1, y + cellPixels - 1, s.brightColour, platform::boxKind);
    box(m, x + 1, y + 1, x + cellPixels - 2, y + cellPixels - 2, s.darkColour, platform::boxKind);
}

void drawBlock(platform::Machine& m, const MasonState& s) {
    const Block b = shownBlock(s);
    if (b.empty()) return;
    // Both corners are inclusive: a block one cell wide ends one pixel before the next cell
    // begins.
    box(m, cellPixels * b.left, cellPixels * b.top, cellPixels * (b.right + 1) - 1, cellPixels * (b.bottom + 1) - 1,
        s.brightColour, platform::boxKind);
}

// The order is the stacking: the cursor goes over the block's outline and the numbers, and the
// status bar over them all.
void drawOverlays(platform::Machine& m, MasonState& s) {
    drawBlock(m, s);
    if (s.numbersShown) drawActorNumbers(m, s);
    if (cursorShown(s)) drawCursor(m, s);
    drawStatusBar(m, s);
}

}  // namespace

void showMap(platform::Machine& m, MasonState& s) {
    // All entries go black first, so the playfield is drawn unseen and appears only with the fade.
    for (int n = 0; n < 256; ++n) {
        m.dacWrite(platform::dacWriteIndexPort, uint8_t(n));
        for (int c = 0; c < 3; ++c) m.dacWrite(platform::dacDataPort, 0);
    }
    fief::drawPlayfield(m, s.view);
    fief::fadeIn(m, s.view);
    // From here the text screens may use the world's bright colour; before it they use the screen
    // mode's own white.
    s.mapShown = true;
    s.changedCells.reset();
    s.barDrawnOver = true;
    drawOverlays(m, s);
}

// Leaves the colour table alone: entries marked in changedColours still wait for
// showChangedColours.
void redrawAll(platform::Machine& m, MasonState& s) {
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y) drawCell(m, s, x, y);
    s.changedCells.reset();
    s.barDrawnOver = true;
    drawOverlays(m, s);
}

// Only the block's edge cells are marked, as its outline touches no others: a 3 by 3 block marks 8
// cells, not 9.
void markOverlaysChanged(MasonState& s) {
    s.changedCells.set(cellIndex(s.cursorX, s.cursorY));
    const Block b = shownBlock(s);
    if (b.empty()) return;
    for (int x = b.left; x <= b.right; ++x) {
        s.changedCells.set(cellIndex(x, b.top));
        s.changedCells.set(cellIndex(x, b.bottom));
    }
    for (int y = b.top; y <= b.bottom; ++y) {
        s.changedCells.set(cellIndex(b.left, y));
        s.changedCells.set(cellIndex(b.right, y));
    }
}

void showChangedColours(platform::Machine& m, MasonState& s) {
    if (s.changedColours.none()) return;
    // Adding cycleGroup before taking 1 keeps the result from going negative when palettePhase is
    // 0.
    const int phase = (s.view.palettePhase + cycleGroup - 1) % cycleGroup;  // as the last cycling step wrote it
    // Goes through the places of the colour table, not the entries, since a cycling entry may now
    // show at another place of its group.
    for (int place = 0; place < 256; ++place) {
        const int base = place - place % cycleGroup;
        // With groups of 8 from 224 and phase 3, place 226 shows entry 224 + (2 + 3) % 8 = 229,
        // and place 230 wraps round to 225.
        const int entry = place < firstCycled ? place : base + (place - base + phase) % cycleGroup;
        if (!s.changedColours.test(size_t(entry))) continue;
        m.dacWrite(platform::dacWriteIndexPort, uint8_t(place));
        // The palette holds 256 reds, then 256 greens, then 256 blues, so an entry's components
        // lie 256 apart.
        for (int c = 0; c < 3; ++c) m.dacWrite(platform::dacDataPort, uint8_t(s.view.worldPalette[entry + 256 * c]));
    }
    s.changedColours.reset();
}

void redrawChanged(platform::Machine& m, MasonState& s) {
    showChangedColours(m, s);
    ++s.frame;
    if (s.numbersShown) numberActors(s);
    // True on the frames where cursorShown flips, such as 8 and 16. Marking the cursor's cell then
    // draws its tile again, which is what removes the cursor.
    const bool blinked = s.frame % blinkFrames == 0;
    if (blinked) markOverlaysChanged(s);
    moveStatusBar(s);
    // With no cell drawn, the overlays on the screen still stand; only the bar's text may differ.
    if (s.changedCells.none()) return drawStatusBar(m, s);
    for (int i = 0; i < playfieldCells; ++i) {
        if (!s.changedCells.test(i)) continue;
        const int x = i % columns, y = i / columns;
        drawCell(m, s, x, y);
        if (statusBarCovers(s.barRow, y)) s.barDrawnOver = true;
    }
    s.changedCells.reset();
    // A cell drawn again may have cut into any overlay, so all of them are drawn once more.
    drawOverlays(m, s);
}

}  // namespace mason
