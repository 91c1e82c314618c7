// The pause and inventory screen: health and ammunition bars, the 5 × 20 item
// grid with its selection frame, readying an item, going back or quitting.
#include "fief/pause_screen.h"

#include <algorithm>

#include "fief/game_over.h"
#include "fief/palette.h"
#include "fief/playfield.h"
#include "fief/world.h"
#include "platform/keys.h"

namespace fief {

namespace {

using platform::boxKind;
using platform::filledBoxKind;
using platform::lineKind;
using platform::solidStyle;
using platform::Text;

constexpr char pausedText[] = "       Game paused...       ";
constexpr char blankText[] = "                            ";
constexpr char playOrQuitText[] = "Press P to play or Q to quit";
// Both forms of the ready line fill 28 characters, with the backslash field counting as three.
// Either one therefore covers the other completely when readySelected reprints the row without
// clearing it.
constexpr char readyPicture[] = "Ready:  x\\ \\    Enter:change";
constexpr char nothingReadyText[] = "Press Enter to ready an item";

constexpr int16_t frameColour = 223, panelColour = 0, selectionColour = 224;
// printTexts starts at row 8 and prints four full lines before the ready line, which lands on row
// 12. readyRow must match that, because readySelected goes straight to it.
constexpr int textColumn = 7, firstTextRow = 8, readyRow = 12;
constexpr int gridColumns = 20, gridRows = 5, firstGridItem = 3;
constexpr int gridLeft = 50, gridTop = 103, gridPitch = 11;  // pixels
constexpr int gradientRows = 12;
constexpr int barRows = 3;
constexpr int16_t readyIconX = 97, readyIconY = 88;  // in the two blanks after "Ready:"

// The loop in runPauseScreen goes on while the value is pauseRunning; either of the other two ends
// it.
enum PauseResult : int16_t { backToGame = 0, pauseRunning = 1, quitGame = -1 };

// Keeps a coordinate within 16 bits. A health of -32768 gives -32769 for the bar's end, which
// would otherwise wrap to 32767 and draw a full bar.
int16_t clampToShort(int v) { return int16_t(std::clamp<int>(v, INT16_MIN, INT16_MAX)); }

void pasteTile(platform::Machine& m, const FiefState& s, int16_t x, int16_t y, int tile) {
    m.pasteBlock(x, y, s.tileImages, tileStart(tile), platform::pastePset);
}

void drawFrames(platform::Machine& m) {
    // The filled panel comes first because it paints over everything inside it. The three nested
    // boxes after it make a frame three pixels thick.
    m.drawLine(43, 34, 275, 162, panelColour, solidStyle, filledBoxKind);
    m.drawLine(44, 35, 274, 161, frameColour, solidStyle, boxKind);
    m.drawLine(45, 36, 273, 160, frameColour, solidStyle, boxKind);
    m.drawLine(46, 37, 272, 159, frameColour, solidStyle, boxKind);
    m.drawLine(47, 52, 271, 53, frameColour, solidStyle, boxKind);
    m.drawLine(47, 98, 271, 99, frameColour, solidStyle, boxKind);
}

// Both sides in cycling colours, so the gradients move while the screen waits.
void drawGradients(platform::Machine& m) {
    for (int b = 0; b < gradientRows; ++b) {
        const auto y = int16_t(39 + b);
        // Each side stays within one cycled group of eight, 224 to 231 here and 232 to 239 on the
        // right, so the bands repeat after eight rows. The entries fall down the left side and
        // rise down the right, so a palette step moves the left bands down and the right ones up.
        m.drawLine(48, y, 59, y, int16_t(231 - b % 8), solidStyle, lineKind);
        m.drawLine(259, y, 270, y, int16_t(232 + (b + 4) % 8), solidStyle, lineKind);
    }
}

// Health grows right from the bar area's left edge, ammunition left from its
// right edge; coordinates are relative to the area, which clips both.
void drawBars(platform::Machine& m, const FiefState& s) {
    const int health = s.itemCount[healthItem], ammunition = s.itemCount[ammunitionItem];
    // The area is 199 pixels wide, 0 to 198, and 8 rows high: health takes rows 0 to 2, ammunition
    // rows 5 to 7. Larger counts are cut off at the edge.
    m.setViewport(60, 41, 258, 48, -1, -1, 0);
    for (int b = 0; b < barRows; ++b) {
        const auto y = int16_t(b);
        m.drawLine(0, y, clampToShort(health - 1), y, int16_t(229 - b), solidStyle, lineKind);
        // An ammunition of 40 runs from 198 to 159, one pixel a round. Without this test a count
        // of 0 would run from 198 to 199 and still light pixel 198.
        if (ammunition > 0) {
            m.drawLine(198, int16_t(b + 5), clampToShort(199 - ammunition), int16_t(b + 5), int16_t(236 + b),
                       solidStyle, lineKind);
        }
    }
    m.resetViewport();
}

void drawIcons(platform::Machine& m, const FiefState& s) {
    pasteTile(m, s, 49, 40, itemTile(s, healthItem));
    pasteTile(m, s, 260, 40, itemTile(s, ammunitionItem));
}

// Cell (0, 0) is item 3, just past the three reserved counters, and cell (4, 19) is item 102.
// Items from 103 up have no cell.
int gridItem(int row, int column) { return gridColumns * row + column + firstGridItem; }

// Drawn once per pause, since no key handled here changes an item's count. Cells of items not held
// stay in the panel's colour.
void drawGrid(platform::Machine& m, FiefState& s) {
    for (int r = 0; r < gridRows; ++r) {
        for (int c = 0; c < gridColumns; ++c) {
            const int item = gridItem(r, c);
            if (itemCounter(s, item) <= 0) continue;
            pasteTile(m, s, int16_t(gridLeft + gridPitch * c), int16_t(gridTop + gridPitch * r), itemTile(s, item));
        }
    }
}

// The readied item's count, left-aligned in the picture's three-character
// field, and its icon.
void printReadyLine(platform::Machine& m, FiefState& s) {
    const int item = s.itemCount[readiedItem];
    if (item <= 0) {
        m.printText(nothingReadyText, false);
        return;
    }
    // The first character of a number's text is dropped, meant for its blank;
    // a negative count loses its sign with it (-20 shows as 20).
    const Text count = platform::midText(platform::numberText(itemCounter(s, item)), 2);
    const platform::PictureItem items[] = {count};
    m.printPicture(readyPicture, items, false);
    // The icon goes on after the text, because its place is the blanks that the text has just
    // printed.
    pasteTile(m, s, readyIconX, readyIconY, itemTile(s, item));
}

void printTexts(platform::Machine& m, FiefState& s) {
    m.locateText(firstTextRow, textColumn);
    for (const char* text : {pausedText, blankText, playOrQuitText, blankText}) {
        m.locateText(std::nullopt, textColumn);
        m.printText(text, true);
    }
    m.locateText(std::nullopt, textColumn);
    printReadyLine(m, s);
}

// The frame lies one pixel outside the cell's tile, in the gaps of the 11-pixel pitch. Redrawing
// it in the panel colour therefore erases it without touching the icons.
void drawSelection(platform::Machine& m, const FiefState& s, int16_t colour) {
    const int x = 49 + gridPitch * s.inventoryColumn, y = 102 + gridPitch * s.inventoryRow;
    m.drawLine(int16_t(x), int16_t(y), int16_t(x + 11), int16_t(y + 11), colour, solidStyle, boxKind);
}

// Moves the selection by rows and columns, wrapping at the grid's edges.
void moveSelection(FiefState& s, int rows, int columns) {
    // Adding the grid's size keeps the dividend from going negative, as % keeps its sign: up from
    // row 0 gives (0 - 1 + 5) % 5 = 4. Rows and columns wrap separately, so Home on cell (0, 0)
    // leads to (4, 19).
    s.inventoryRow = int16_t((s.inventoryRow + rows + gridRows) % gridRows);
    s.inventoryColumn = int16_t((s.inventoryColumn + columns + gridColumns) % gridColumns);
}

// Stores the item's number, not its count, in counter 0. On an empty cell nothing changes and the
// item readied before stays.
void readySelected(platform::Machine& m, FiefState& s) {
    const int item = gridItem(s.inventoryRow, s.inventoryColumn);
    if (itemCounter(s, item) <= 0) return;
    s.itemCount[readiedItem] = int16_t(item);
    m.locateText(readyRow, textColumn);
    printReadyLine(m, s);
}

// Keys with no meaning here leave pauseResult alone, so the screen keeps waiting. Escape returns
// to play, whereas in the frame's key table it stops the program.
void actOnKey(platform::Machine& m, FiefState& s, const platform::KeyString& key) {
    namespace keys = platform::keys;
    switch (keys::scanCodeOf(key)) {
        case keys::home: moveSelection(s, -1, -1); return;
        case keys::cursorUp: moveSelection(s, -1, 0); return;
        case keys::pageUp: moveSelection(s, -1, 1); return;
        case keys::cursorLeft: moveSelection(s, 0, -1); return;
        case keys::cursorRight: moveSelection(s, 0, 1); return;
        case keys::end: moveSelection(s, 1, -1); return;
        case keys::cursorDown: moveSelection(s, 1, 0); return;
        case keys::pageDown: moveSelection(s, 1, 1); return;
        default: break;
    }
    if (key == keys::characterKey(keys::enter)) {
        readySelected(m, s);
    } else if (key == "Q" || key == "q") {
        s.pauseResult = quitGame;
    } else if (key == keys::characterKey(keys::escape) || key == "P" || key == "p") {
        s.pauseResult = backToGame;
    }
}

}  // namespace

void runPauseScreen(platform::Machine& m, FiefState& s) {
    drawFrames(m);
    drawGradients(m);
    drawBars(m, s);
    drawIcons(m, s);
    drawGrid(m, s);
    printTexts(m, s);
    // Must be set before the loop, since the field still holds the result of the previous pause,
    // which would end the loop at once.
    s.pauseResult = pauseRunning;
    while (s.pauseResult == pauseRunning) {
        drawSelection(m, s, selectionColour);
        const platform::KeyString key = waitForKeyCycling(m, s);
        // Erased before the key is acted on: drawSelection works from the current row and column,
        // so after a move the old frame could no longer be found.
        drawSelection(m, s, panelColour);
        actOnKey(m, s, key);
    }
    // The playfield replaces the panel on both ways out, so the game-over lettering is drawn over
    // the map. runGameOver does not return.
    drawPlayfield(m, s);
    if (s.pauseResult == quitGame) runGameOver(m, s);
}

// Tells a quit from this screen apart from other endings once the program has ended; runGameOver
// leaves pauseResult as it was.
bool quitFromPause(const FiefState& s) { return s.pauseResult == quitGame; }

}  // namespace fief
