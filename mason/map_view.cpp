// The view's map is the edited map with the player standing on its start cell,
// as fief shows it; a cell is copied into it just before it is drawn.
#include "mason/map_view.h"

#include "fief/palette.h"
#include "fief/playfield.h"
#include "mason/editing.h"
#include "mason/status_bar.h"

namespace mason {

namespace {

constexpr int cellPixels = fief::cellPixels;
constexpr int blinkFrames = 8;  // the cursor shows for 8 frames, then hides for 8

void drawCell(platform::Machine& m, MasonState& s, int x, int y) {
    if (x != startX || y != startY) fief_source::setCell(s.view.worldMap, x, y, cellAt(s, x, y));
    fief::drawCell(m, s.view, x, y);
}

void outline(platform::Machine& m, int left, int top, int right, int bottom, uint8_t colour) {
    m.drawLine(int16_t(left), int16_t(top), int16_t(right), int16_t(bottom), colour, platform::solidStyle,
               platform::boxKind);
}

bool cursorShown(const MasonState& s) { return (s.frame / blinkFrames) % 2 == 0; }

// The cursor in two rings, bright outside and dark inside, so it shows on any tile.
void drawCursor(platform::Machine& m, const MasonState& s) {
    const int x = cellPixels * s.cursorX, y = cellPixels * s.cursorY;
    outline(m, x, y, x + cellPixels - 1, y + cellPixels - 1, s.brightColour);
    outline(m, x + 1, y + 1, x + cellPixels - 2, y + cellPixels - 2, s.darkColour);
}

void drawBlock(platform::Machine& m, const MasonState& s) {
    const Block b = shownBlock(s);
    if (b.empty()) return;
    outline(m, cellPixels * b.left, cellPixels * b.top, cellPixels * (b.right + 1) - 1, cellPixels * (b.bottom + 1) - 1,
            s.brightColour);
}

void drawOverlays(platform::Machine& m, MasonState& s) {
    drawBlock(m, s);
    if (cursorShown(s)) drawCursor(m, s);
    drawStatusBar(m, s);
}

}  // namespace

void showMap(platform::Machine& m, MasonState& s) {
    for (int n = 0; n < 256; ++n) {
        m.dacWrite(fief::dacIndexPort, uint8_t(n));
        for (int c = 0; c < 3; ++c) m.dacWrite(fief::dacDataPort, 0);
    }
    fief::drawPlayfield(m, s.view);
    fief::fadeIn(m, s.view);
    s.mapShown = true;
    s.changedCells.reset();
    s.barDrawnOver = true;
    drawOverlays(m, s);
}

void redrawAll(platform::Machine& m, MasonState& s) {
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y) drawCell(m, s, x, y);
    s.changedCells.reset();
    s.barDrawnOver = true;
    drawOverlays(m, s);
}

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

void redrawChanged(platform::Machine& m, MasonState& s) {
    ++s.frame;
    const bool blinked = s.frame % blinkFrames == 0;
    if (blinked) markOverlaysChanged(s);
    moveStatusBar(s);
    if (s.changedCells.none()) return drawStatusBar(m, s);
    for (int i = 0; i < playfieldCells; ++i) {
        if (!s.changedCells.test(i)) continue;
        const int x = i % columns, y = i / columns;
        drawCell(m, s, x, y);
        if (statusBarCovers(s.barRow, y)) s.barDrawnOver = true;
    }
    s.changedCells.reset();
    drawOverlays(m, s);
}

}  // namespace mason
