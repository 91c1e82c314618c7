// The component keys are limner's: Q W E R take red down 10, down 1, up 1,
// up 10, A S D F green, Z X C V blue. Each key is one command and one undo step.
#include "mason/paint/palette_editor.h"

#include <algorithm>
#include <cstdio>

#include "mason/editing.h"
#include "mason/map_view.h"
#include "mason/modal_screens.h"
#include "mason/screen_draw.h"
#include "mason/screen_keys.h"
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

struct PaletteScreen {
    platform::Machine& m;
    MasonState& s;
    PaletteEditor& p;
    bool typing = false;  // a digit was typed: the number goes on with the next
    bool leaving = false;
};

void moveEntry(PaletteScreen& sc, const Pressed& k) {
    const Step step = cursorStep(k.key);
    const int column = sc.p.entry % gridSide + step.dx, row = sc.p.entry / gridSide + step.dy;
    if (column >= 0 && column < gridSide && row >= 0 && row < 256 / gridSide) sc.p.entry = row * gridSide + column;
}
void typeDigit(PaletteScreen& sc, const Pressed& k) {
    PaletteEditor& p = sc.p;
    const int digit = k.key[0] - '0', typed = p.typed < 0 ? 0 : p.typed;
    p.typed = typed * 10 + digit <= 255 ? typed * 10 + digit : digit;
    p.entry = p.typed;
    sc.typing = true;
}
// Q W E R, A S D F, Z X C V: -10, -1, +1, +10.
template <int c>
void adjustComponent(PaletteScreen& sc, const Pressed& k) {
    constexpr int steps[] = {-10, -1, 1, 10};
    adjust(sc.s, sc.p.entry, c, steps[k.index]);
}
void undo(PaletteScreen& sc, const Pressed&) { undoStep(sc.s); }
void redo(PaletteScreen& sc, const Pressed&) { redoStep(sc.s); }
void toggleCycling(PaletteScreen& sc, const Pressed&) { sc.s.cycling = !sc.s.cycling; }
void otherSide(PaletteScreen& sc, const Pressed&) { sc.p.panelRight = !sc.p.panelRight; }
void help(PaletteScreen& sc, const Pressed&) { showHelp(sc.m, sc.s, paletteHelp()); }
void back(PaletteScreen& sc, const Pressed&) { sc.leaving = true; }

constexpr KeyCommand<PaletteScreen> paletteKeys[] = {
    {{cursorKeys}, moveEntry, "choose a colour in the grid"},
    {{digitKeys}, typeDigit, "choose a colour by its number (typed digit by digit)"},
    {{letter('q'), letter('w'), letter('e'), letter('r')}, adjustComponent<0>, "red −10, −1, +1, +10 (0 … 63)"},
    {{letter('a'), letter('s'), letter('d'), letter('f')}, adjustComponent<1>, "green −10, −1, +1, +10"},
    {{letter('z'), letter('x'), letter('c'), letter('v')}, adjustComponent<2>, "blue −10, −1, +1, +10"},
    {{character(' ')}, toggleCycling, "palette cycling off and on, to judge a colour that cycles"},
    {{character(keys::tab)}, otherSide, "the panel to the other half of the map"},
    {{letter('u'), character(keys::ctrl('Z'))}, undo, "undo"},
    {{letter('y'), character(keys::ctrl('Y'))}, redo, "redo"},
    {{functionKey(1)}, help, "these keys"},
    {{character(keys::escape)}, back, "back to the map"},
};

constexpr PointerHelp palettePointer[] = {
    {"click", "click on the grid (either button)", "choose the colour under it"},
    {"drag", "drag across the grid", "the colour under the pointer, as it goes"},
};

// One key's command, one undo step; false when it leaves the editor. Any
// key but a digit ends the number being typed.
bool runPaletteKey(platform::Machine& m, MasonState& s, PaletteEditor& p, const platform::KeyString& key) {
    s.undo.closeStep();
    PaletteScreen screen{m, s, p};
    runKeyCommand<PaletteScreen>(paletteKeys, screen, key);
    if (!screen.typing) p.typed = -1;
    s.undo.closeStep();
    return !screen.leaving;
}

}  // namespace

ScreenHelp paletteHelp() { return screenHelp<PaletteScreen>("palette editor", paletteKeys, palettePointer); }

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
