// Each key is one command and one undo step; the screen is drawn again after
// each, which a 10 × 10 tile makes cheap. Nothing here allocates.
#include "mason/paint/tile_painter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "fief/world.h"
#include "mason/cell_form.h"
#include "mason/editing.h"
#include "mason/map_view.h"
#include "mason/modal_screens.h"
#include "mason/paint/tile_ops.h"
#include "mason/pointer_commands.h"
#include "mason/screen_draw.h"
#include "mason/screen_keys.h"
#include "mason/text_wrap.h"
#include "mason/world_view.h"
#include "platform/cp437.h"
#include "platform/keys.h"

namespace mason {

namespace {

namespace keys = platform::keys;

// Square x starts at 4 + 11x and fills ten screen pixels, so the last one covers 103 to 112 and
// the line at 113 closes the grid.
constexpr int zoomLeft = 4, zoomTop = 12, zoomPixel = 11;  // a tile pixel as 10 × 10 and a gap
constexpr int realLeft = 126, realTop = 12;
constexpr int stripLeft = 126, stripTop = 30, stripColumns = 9, stripRows = 3;  // the map around the cursor
constexpr int paletteLeft = 220, paletteTop = 12, swatch = 6, paletteSide = 16;
constexpr int infoRow = 17;  // text rows below the grids, counted from 1

// Lives for one paintTile call. x and y stay within 0 to 9 and colour within 0 to 255, which the
// unchecked indexing below relies on. The pixels are not kept here but read again through
// tilePixels, so undo and redo need no copy brought up to date.
struct Painter {
    int tile;
    int x = 0, y = 0;       // the pixel cursor
    int colour = 0;         // what Space and fill paint with
    bool stroking = false;  // the first button went down on the zoom grid and is held
};

void drawTileAt(platform::Machine& m, const MasonState& s, int left, int top, int tile) {
    m.pasteBlock(int16_t(left), int16_t(top), s.view.tileImages, fief::tileStart(tile), platform::pastePset);
}

// The cells around the map's cursor as fief draws them (the ring is drawn too,
// the player stands on its start cell).
void drawStrip(platform::Machine& m, const MasonState& s) {
    // The strip is centred on the cursor but held within the map and its ring. With the cursor at
    // column 0, 0 - 4 is raised to -1, so the ring is the first column and the cursor's cell the
    // second.
    const int firstX = std::clamp(s.cursorX - stripColumns / 2, -1, columns + 1 - stripColumns);
    const int firstY = std::clamp(s.cursorY - stripRows / 2, -1, rows + 1 - stripRows);
    for (int y = 0; y < stripRows; ++y)
        for (int x = 0; x < stripColumns; ++x) {
            const int cx = firstX + x, cy = firstY + y;
            // Only the start cell is read from the view's map, the others from the world's own.
            // Element 1 of a cell is its tile.
            const Cell c = fief_source::cellAt(cx == startX && cy == startY ? s.view.worldMap : s.world.map, cx, cy);
            drawTileAt(m, s, stripLeft + fief::cellPixels * x, stripTop + fief::cellPixels * y, c[1]);
        }
    // Measured from the strip's first cell, not its middle, so the box stays on the cursor's cell
    // when the clamp has shifted the strip.
    const int cursorLeft = stripLeft + fief::cellPixels * (s.cursorX - firstX);
    const int cursorTop = stripTop + fief::cellPixels * (s.cursorY - firstY);
    box(m, cursorLeft - 1, cursorTop - 1, cursorLeft + fief::cellPixels, cursorTop + fief::cellPixels, s.brightColour,
        platform::boxKind);
}

// The colour that does not cycle whose brightness is nearest to half the brightest's.
uint8_t middleColour(const MasonState& s) {
    const int half = brightness(s.world, s.brightColour) / 2;
    // The dark colour is the first candidate, and a later one replaces it only when strictly
    // nearer, so on a tie the earlier stands. The loop ends at 223 because the colours from 224 on
    // cycle and their brightness would not hold still.
    int best = s.darkColour;
    for (int n = 1; n < 224; ++n)
        if (std::abs(brightness(s.world, n) - half) < std::abs(brightness(s.world, best) - half)) best = n;
    return uint8_t(best);
}

// Each square in its outline, dark around a bright colour and of middle
// brightness around a dark one, so that the grid shows on any tile, a blank
// one too, and the cursor's bright ring stands out from it.
void drawZoom(platform::Machine& m, const MasonState& s, const Painter& p) {
    const TilePixels t = tilePixels(s, p.tile);
    const uint8_t middle = middleColour(s);
    for (int y = 0; y < tileSide; ++y)
        for (int x = 0; x < tileSide; ++x) {
            const int left = zoomLeft + zoomPixel * x, top = zoomTop + zoomPixel * y;
            const uint8_t colour = t[size_t(y * tileSide + x)];
            const bool bright = brightness(s.world, colour) > brightness(s.world, middle);
            // The outline reaches one pixel beyond the square on each side, into the gap it shares
            // with its neighbours. On a shared line the square drawn later, to the right or below,
            // wins.
            box(m, left - 1, top - 1, left + zoomPixel - 1, top + zoomPixel - 1, bright ? s.darkColour : middle,
                platform::boxKind);
            box(m, left, top, left + zoomPixel - 2, top + zoomPixel - 2, colour, platform::filledBoxKind);
        }
    // The ring is drawn after the whole grid, or the outlines of the next squares would cover two
    // of its sides. The bright box lies in the gap and the dark one on the square's own edge
    // pixels, so the ring shows against bright and dark colours alike.
    const int left = zoomLeft + zoomPixel * p.x - 1, top = zoomTop + zoomPixel * p.y - 1;
    box(m, left, top, left + zoomPixel, top + zoomPixel, s.brightColour, platform::boxKind);
    box(m, left + 1, top + 1, left + zoomPixel - 1, top + zoomPixel - 1, s.darkColour, platform::boxKind);
}

void drawPaletteGrid(platform::Machine& m, const MasonState& s, int chosen) {
    for (int n = 0; n < 256; ++n) {
        const int left = paletteLeft + swatch * (n % paletteSide), top = paletteTop + swatch * (n / paletteSide);
        box(m, left, top, left + swatch - 1, top + swatch - 1, n, platform::filledBoxKind);
    }
    // The frame comes last because it lies one pixel inside the neighbouring swatches, which touch
    // without a gap. Colour 37 is column 5, row 2, so its swatch starts at (250, 24) and its frame
    // at (249, 23).
    const int left = paletteLeft + swatch * (chosen % paletteSide), top = paletteTop + swatch * (chosen / paletteSide);
    box(m, left - 1, top - 1, left + swatch, top + swatch, s.brightColour, platform::boxKind);
}

// The last command's message on the two rows below the pen's colour, wrapped
// at its words, in the state's reserved line.
void drawMessage(platform::Machine& m, MasonState& s) {
    s.line.clear();
    platform::appendScreenText(s.line, s.message);
    const Wrapped first = takeRow(s.line, platform::textColumns);
    std::string_view second = first.rest;
    const bool more = second.size() > size_t(platform::textColumns);
    // The cut leaves room for the mark, so that row and mark together still fit in the text
    // columns.
    if (more) second = second.substr(0, rowLength(second, platform::textColumns - moreMark.size()));
    printToEdge(m, infoRow + 2, 1, first.row);
    printToEdge(m, infoRow + 3, 1, second, more ? moreMark : "");
}

void drawPainter(platform::Machine& m, MasonState& s, const Painter& p) {
    m.clearScreen();
    drawZoom(m, s, p);
    drawTileAt(m, s, realLeft, realTop, p.tile);
    drawStrip(m, s);
    drawPaletteGrid(m, s, p.colour);
    m.setTextColour(s.brightColour);
    char text[64];
    // The palette holds 256 reds, then 256 greens, then 256 blues, so the green of colour 5 is
    // entry 261.
    const auto component = [&](int c) { return int(s.world.palette[p.colour + 256 * c]); };
    std::snprintf(text, sizeof text, "tile %d  pixel (%d, %d): colour %d", p.tile, p.x, p.y,
                  tilePixels(s, p.tile)[size_t(p.y * tileSide + p.x)]);
    printToEdge(m, infoRow, 1, text);
    std::snprintf(text, sizeof text, "pen colour %d: red %d green %d blue %d", p.colour, component(0), component(1),
                  component(2));
    printToEdge(m, infoRow + 1, 1, text);
    drawMessage(m, s);
    printToEdge(m, infoRow + 4, 1, "Space plot  Enter pick  F fill  H V flip");
    printToEdge(m, infoRow + 5, 1, "T turn  C copy on  Bksp clear  U undo");
    printToEdge(m, infoRow + 6, 1, "[ ] PgUp PgDn colour  W cycle  Esc back");
    printToEdge(m, infoRow + 7, 1, "R redo  F1 help");
}

// When the picker gives no tile, nothing changes and no message is set. After a copy the painter
// stays on the tile it was painting, not on the target.
void copyOnto(platform::Machine& m, MasonState& s, const Painter& p) {
    if (const std::optional<int> target = pickTile(m, s, p.tile)) {
        changeTile(s, *target, tilePixels(s, p.tile));
        char text[40];
        std::snprintf(text, sizeof text, "tile %d copied onto tile %d", p.tile, *target);
        s.message.assign(text);
    }
}

// Takes the whole tile, sets one pixel and hands it back through changeTile. It does not close the
// undo step: the callers do, which lets the many plots of a drag share one.
void plotAtCursor(MasonState& s, const Painter& p) {
    TilePixels plotted = tilePixels(s, p.tile);
    pixelAt(plotted, p.x, p.y) = uint8_t(p.colour);
    changeTile(s, p.tile, plotted);
}

// Where a point falls on one of the painter's grids of `side` × `side` squares
// `step` pixels apart: the square's column and row.
std::optional<std::pair<int, int>> squareAt(const platform::PointerEvent& e, int left, int top, int step, int side) {
    // Tested before dividing, because integer division rounds towards zero: a point 3 pixels left
    // of the zoom grid would give -3 / 11 = 0 and pass for column 0. The gap after a square counts
    // as part of it.
    if (e.x < left || e.y < top) return std::nullopt;
    const int column = (e.x - left) / step, row = (e.y - top) / step;
    if (column >= side || row >= side) return std::nullopt;
    return std::pair{column, row};
}

// On the zoom grid the first button plots and drags draw (a stroke is one
// undo step), the second picks the pixel's colour; on the palette either
// button chooses the pen colour.
void runPainterPointer(MasonState& s, Painter& p, const platform::PointerEvent& e) {
    using platform::PointerEvent;
    const auto pixel = squareAt(e, zoomLeft, zoomTop, zoomPixel, tileSide);
    const auto swatchAt = squareAt(e, paletteLeft, paletteTop, swatch, paletteSide);
    // Any release closes the undo step, but only the first button's ends the stroke.
    if (e.kind == PointerEvent::release) {
        if (e.button == platform::firstButton) p.stroking = false;
        s.undo.closeStep();
        return;
    }
    if (e.kind == PointerEvent::move) {
        // The flag keeps a drag begun on the palette from drawing, and the held mask stops a
        // stroke whose button is up though no release was seen. Outside the grid the stroke only
        // pauses; on coming back it goes on from the last pixel plotted.
        if (!p.stroking || !(e.held & platform::firstButton) || !pixel) return;
        // A quick drag can jump over squares between two events, so the line from the last pixel
        // to this one is plotted. No step is closed here, which keeps the stroke in one.
        alongLine(p.x, p.y, pixel->first, pixel->second, [&](int x, int y) {
            p.x = x;
            p.y = y;
            plotAtCursor(s, p);
        });
        return;
    }
    // Closed before the plot below, so that a new stroke does not join an earlier change.
    s.undo.closeStep();
    // The two grids do not overlap, so a press that chooses a swatch returns on the next line.
    if (swatchAt) p.colour = swatchAt->second * paletteSide + swatchAt->first;
    if (!pixel) return;
    p.x = pixel->first;
    p.y = pixel->second;
    // Picking moves the pixel cursor too, but starts no stroke and leaves the tile alone.
    if (e.button == platform::secondButton) {
        p.colour = tilePixels(s, p.tile)[size_t(p.y * tileSide + p.x)];
        return;
    }
    p.stroking = true;
    plotAtCursor(s, p);
}

// What the key commands work on. It is made anew for each key, with references to the state that
// outlasts it, so `leaving` reports on that key alone.
struct PainterScreen {
    platform::Machine& m;
    MasonState& s;
    Painter& p;
    bool leaving = false;
};

// The cursor stops at the tile's edges and does not wrap round.
void movePixel(PainterScreen& sc, const Pressed& k) {
    const Step step = cursorStep(k.key);
    sc.p.x = std::clamp(sc.p.x + step.dx, 0, tileSide - 1);
    sc.p.y = std::clamp(sc.p.y + step.dy, 0, tileSide - 1);
}
// k.index tells which of the row's keys was pressed, 0 for the first. Adding 255 steps back by one
// without a negative remainder: from 0 it gives 255.
void colourOnByOne(PainterScreen& sc, const Pressed& k) { sc.p.colour = (sc.p.colour + (k.index ? 1 : 255)) % 256; }
void colourOnByRow(PainterScreen& sc, const Pressed& k) {
    // Adding 240 goes up a row and wraps within the column: colour 5 becomes 245, column 5 of the
    // bottom row.
    sc.p.colour = (sc.p.colour + (k.index ? paletteSide : 256 - paletteSide)) % 256;
}
void plot(PainterScreen& sc, const Pressed&) { plotAtCursor(sc.s, sc.p); }
void pick(PainterScreen& sc, const Pressed&) {
    sc.p.colour = tilePixels(sc.s, sc.p.tile)[size_t(sc.p.y * tileSide + sc.p.x)];
}
void fillTile(PainterScreen& sc, const Pressed&) {
    changeTile(sc.s, sc.p.tile, filledFrom(tilePixels(sc.s, sc.p.tile), sc.p.x, sc.p.y, uint8_t(sc.p.colour)));
}
// The operation is a template argument, so that each one yields a plain function that can stand in
// the key table.
template <TilePixels (*op)(const TilePixels&)>
void changed(PainterScreen& sc, const Pressed&) {
    changeTile(sc.s, sc.p.tile, op(tilePixels(sc.s, sc.p.tile)));
}
void clearTile(PainterScreen& sc, const Pressed&) { changeTile(sc.s, sc.p.tile, TilePixels{}); }
void copyTile(PainterScreen& sc, const Pressed&) { copyOnto(sc.m, sc.s, sc.p); }
void undo(PainterScreen& sc, const Pressed&) { undoStep(sc.s); }
void redo(PainterScreen& sc, const Pressed&) { redoStep(sc.s); }
void toggleCycling(PainterScreen& sc, const Pressed&) { sc.s.cycling = !sc.s.cycling; }
void help(PainterScreen& sc, const Pressed&) { showHelp(sc.m, sc.s, painterHelp()); }
void back(PainterScreen& sc, const Pressed&) { sc.leaving = true; }

// Both the dispatch in runPainterKey and the help screen read this table. The order of keys within
// a row matters where the command looks at k.index: the key that goes back or up comes first.
constexpr KeyCommand<PainterScreen> painterKeys[] = {
    {{cursorKeys}, movePixel, "move the pixel cursor"},
    {{character(' ')}, plot, "plot the pen colour at the pixel cursor"},
    {{character(keys::enter)}, pick, "pick the colour under the pixel cursor as the pen colour"},
    {{character('['), character(']')}, colourOnByOne, "the pen colour one back, one on"},
    {{scan(keys::pageUp), scan(keys::pageDown)}, colourOnByRow, "the pen colour a row of the palette up, down"},
    {{letter('f')}, fillTile, "fill the four-way area of the pixel's colour with the pen colour"},
    {{letter('h')}, changed<flippedAcross>, "flip the tile across (left to right)"},
    {{letter('v')}, changed<flippedDown>, "flip the tile down (top to bottom)"},
    {{letter('t')}, changed<rotatedQuarter>, "turn the tile a quarter to the right (clockwise)"},
    {{letter('c')}, copyTile, "copy the tile onto another, chosen in the tile picker"},
    {{character(keys::backspace)}, clearTile, "clear the tile (colour 0)"},
    {{letter('u'), character(keys::ctrl('Z'))}, undo, "undo, as on the map"},
    {{letter('r'), letter('y'), character(keys::ctrl('Y'))}, redo, "redo, as on the map"},
    {{letter('w')}, toggleCycling, "palette cycling off and on"},
    {{functionKey(1)}, help, "these keys"},
    {{character(keys::escape)}, back, "back to the map"},
};

// These rows are help text only; the behaviour is in runPainterPointer, and a change to one needs
// the same change in the other.
constexpr PointerHelp painterPointer[] = {
    {"click", "click on the zoom grid (first button)", "move the pixel cursor there and plot the pen colour"},
    {"drag", "drag on the zoom grid (first button)",
     "draw the pen colour along the pixels passed over (one undo step)"},
    {"2nd click", "click on the zoom grid (second button)", "pick the pixel's colour as the pen colour"},
    {"pal. click", "click on the palette (either button)", "choose that colour as the pen colour"},
};

// One key's command, one undo step; false when it leaves the painter.
bool runPainterKey(platform::Machine& m, MasonState& s, Painter& p, const platform::KeyString& key) {
    // Closing first ends a stroke still open from the pointer, so that the key's change does not
    // join it and undo meets a finished step. Closing again afterwards separates this key from the
    // next command.
    s.undo.closeStep();
    PainterScreen screen{m, s, p};
    runKeyCommand<PainterScreen>(painterKeys, screen, key);
    s.undo.closeStep();
    return !screen.leaving;
}

}  // namespace

ScreenHelp painterHelp() { return screenHelp<PainterScreen>("tile painter", painterKeys, painterPointer); }

// Each turn of the loop draws everything, waits for one input and runs it, so commands change only
// the state and draw nothing on the painter's screen themselves. The pen starts with the colour of
// the tile's top-left pixel.
void paintTile(platform::Machine& m, MasonState& s, int n) {
    Painter p{n};
    p.colour = tilePixels(s, n)[0];
    s.message.clear();
    for (;;) {
        showChangedColours(m, s);
        drawPainter(m, s, p);
        const Input in = waitInput(m, s);
        // Cleared after the wait and before the command, so a message stays on the screen until
        // the next input and a new one is drawn on the next turn.
        s.message.clear();
        // The key runs before the pointer event; if it leaves the painter, an event in the same
        // input is dropped.
        if (!in.key.empty() && !runPainterKey(m, s, p, in.key)) break;
        if (in.pointer) runPainterPointer(s, p, *in.pointer);
    }
    redrawAll(m, s);
}

void paintCursorTile(platform::Machine& m, MasonState& s) { paintTile(m, s, cellAt(s, s.cursorX, s.cursorY)[1]); }

// The picker starts at the tile under the cursor. When none is chosen the map has to be drawn
// again here; otherwise paintTile does it on leaving.
void paintPickedTile(platform::Machine& m, MasonState& s) {
    if (const std::optional<int> tile = pickTile(m, s, cellAt(s, s.cursorX, s.cursorY)[1]))
        return paintTile(m, s, *tile);
    redrawAll(m, s);
}

}  // namespace mason
