// The component keys are limner's: Q W E R take red down 10, down 1, up 1,
// up 10, A S D F green, Z X C V blue. Each key is one command and one undo step.
#include "mason/paint/palette_editor.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "mason/editing.h"
#include "mason/map_view.h"
#include "mason/modal_screens.h"
#include "mason/screen_draw.h"
#include "mason/status_bar.h"
#include "platform/keys.h"

namespace mason {

namespace {

namespace keys = platform::keys;

constexpr int panelWidth = 160, gridSide = 16, swatch = 8;
constexpr int gridTop = 16;  // text row 3
constexpr int componentMax = 63;
using fief::cycleGroup;
using fief::firstCycled;

struct PaletteEditor {
    int entry = 0;
    int typed = -1;          // the number being typed, or -1
    bool panelRight = true;  // the map shows on the other half
};

struct ComponentKey {
    char key;
    int component, step;
};
constexpr ComponentKey componentKeys[] = {
    {'q', 0, -10}, {'w', 0, -1}, {'e', 0, 1},   {'r', 0, 10}, {'a', 1, -10}, {'s', 1, -1},
    {'d', 1, 1},   {'f', 1, 10}, {'z', 2, -10}, {'x', 2, -1}, {'c', 2, 1},   {'v', 2, 10},
};

int component(const MasonState& s, int entry, int c) { return s.world.palette[entry + 256 * c]; }

// A text row of the panel, from its first text column `column`, `indent` in,
// cut at the panel's edge.
void print(platform::Machine& m, int row, int column, const char* text, int indent = 0) {
    printPadded(m, row, column + indent, panelWidth / 8 - indent, text);
}

void drawPanel(platform::Machine& m, MasonState& s, const PaletteEditor& p) {
    const int left = p.panelRight ? platform::screenWidth - panelWidth : 0;
    const int column = left / 8 + 1;
    box(m, left, 0, left + panelWidth - 1, platform::screenHeight - 1, s.darkColour, platform::filledBoxKind);
    m.setTextColour(s.brightColour);
    char text[48];
    std::snprintf(text, sizeof text, "colour %d: %d %d %d", p.entry, component(s, p.entry, 0), component(s, p.entry, 1),
                  component(s, p.entry, 2));
    print(m, 1, column, text);
    if (p.typed >= 0)
        std::snprintf(text, sizeof text, "number: %d_", p.typed);
    else if (p.entry >= firstCycled)
        std::snprintf(text, sizeof text, "cycles %d-%d%s", p.entry / cycleGroup * cycleGroup,
                      p.entry / cycleGroup * cycleGroup + cycleGroup - 1, s.cycling ? "" : " (off)");
    else
        std::snprintf(text, sizeof text, "%s", s.cycling ? "" : "cycling off");
    print(m, 2, column, text);
    const int gridLeft = left + 8;
    for (int n = 0; n < 256; ++n) {
        const int x = gridLeft + swatch * (n % gridSide), y = gridTop + swatch * (n / gridSide);
        box(m, x, y, x + swatch - 1, y + swatch - 1, n, platform::filledBoxKind);
    }
    // The four ranges that cycle, each outlined, and labelled below the grid.
    for (int g = 0; g < 4; ++g) {
        const int first = firstCycled + cycleGroup * g;
        const int x = gridLeft + swatch * (first % gridSide), y = gridTop + swatch * (first / gridSide);
        box(m, x, y, x + swatch * cycleGroup - 1, y + swatch - 1, s.brightColour, platform::boxKind);
    }
    print(m, 19, column, "224-231 232-239", 1);
    print(m, 20, column, "240-247 248-255", 1);
    const int x = gridLeft + swatch * (p.entry % gridSide), y = gridTop + swatch * (p.entry / gridSide);
    box(m, x - 1, y - 1, x + swatch, y + swatch, s.brightColour, platform::boxKind);
    box(m, x, y, x + swatch - 1, y + swatch - 1, s.darkColour, platform::boxKind);
    print(m, 21, column, "QWER red -10 -1 1 10");
    print(m, 22, column, "ASDF green ZXCV blue");
    print(m, 23, column, "0-9 number Tab side");
    print(m, 24, column, "Space cycle U undo");
    print(m, 25, column, "Y redo  Esc back");
}

void adjust(MasonState& s, int entry, int c, int step) {
    int rgb[3] = {component(s, entry, 0), component(s, entry, 1), component(s, entry, 2)};
    rgb[c] = std::clamp(rgb[c] + step, 0, componentMax);
    changeColour(s, entry, rgb[0], rgb[1], rgb[2]);
}

// A click on the grid (either button), or a drag across it, chooses the
// entry under the pointer. Whether it chose one.
bool runPalettePointer(PaletteEditor& p, const platform::PointerEvent& e) {
    const bool pressing =
        e.kind == platform::PointerEvent::press || (e.kind == platform::PointerEvent::move && e.held != 0);
    const int gridLeft = (p.panelRight ? platform::screenWidth - panelWidth : 0) + 8;
    if (!pressing || e.x < gridLeft || e.y < gridTop) return false;
    const int column = (e.x - gridLeft) / swatch, row = (e.y - gridTop) / swatch;
    if (column >= gridSide || row >= gridSide) return false;
    p.entry = row * gridSide + column;
    p.typed = -1;
    return true;
}

// One key's command; false when it leaves the editor.
bool runPaletteKey(platform::Machine& m, MasonState& s, PaletteEditor& p, const platform::KeyString& key) {
    s.undo.closeStep();
    const int scan = keys::scanCodeOf(key);
    const char c = key.size() == 1 ? char(std::tolower(uint8_t(key[0]))) : 0;
    if (c >= '0' && c <= '9') {
        const int typed = p.typed < 0 ? 0 : p.typed;
        p.typed = typed * 10 + (c - '0') <= 255 ? typed * 10 + (c - '0') : c - '0';
        p.entry = p.typed;
        return true;
    }
    p.typed = -1;
    if (key == keys::characterKey(keys::escape)) return false;
    if (scan == keys::cursorLeft && p.entry % gridSide > 0) --p.entry;
    if (scan == keys::cursorRight && p.entry % gridSide < gridSide - 1) ++p.entry;
    if (scan == keys::cursorUp && p.entry >= gridSide) p.entry -= gridSide;
    if (scan == keys::cursorDown && p.entry < 256 - gridSide) p.entry += gridSide;
    for (const ComponentKey& k : componentKeys)
        if (c == k.key) adjust(s, p.entry, k.component, k.step);
    if (c == 'u' || c == keys::ctrl('Z')) undoStep(s);
    if (c == 'y' || c == keys::ctrl('Y')) redoStep(s);
    if (c == ' ') s.cycling = !s.cycling;
    if (c == keys::tab) p.panelRight = !p.panelRight;
    if (scan == keys::functionKeyScan(1)) showHelp(m, s);
    s.undo.closeStep();
    return true;
}

}  // namespace

void editPalette(platform::Machine& m, MasonState& s) {
    // The panel's rows reach the screen's foot, where the status bar would
    // be drawn under them: the map's half goes without the bar meanwhile.
    const bool barWasShown = s.statusShown;
    s.statusShown = false;
    moveStatusBar(s);
    PaletteEditor p;
    const Cell cell = cellAt(s, s.cursorX, s.cursorY);
    p.entry = s.world.tilePixels[size_t(uint8_t(cell[1])) * fief::pixelsPerTile];
    // A pointer event that chooses nothing (a move without a button) draws nothing.
    for (bool redraw = true;;) {
        if (redraw) {
            redrawAll(m, s);
            showChangedColours(m, s);
            drawPanel(m, s, p);
        }
        const Input in = waitInput(m, s);
        redraw = !in.key.empty();
        if (!in.key.empty() && !runPaletteKey(m, s, p, in.key)) break;
        if (in.pointer) redraw |= runPalettePointer(p, *in.pointer);
    }
    s.statusShown = barWasShown;
    moveStatusBar(s);
    redrawAll(m, s);
}

}  // namespace mason
