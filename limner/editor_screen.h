// The editor's screen: its fixed layout (headings, zoom grid, frame boxes),
// the page redraw, the grid cursor, the colour menu and the two labels.
#pragma once

#include <cstdint>

#include "limner/limner_state.h"
#include "platform/machine.h"

namespace limner {

inline constexpr int16_t gridColour = 17;     // zoom-grid lines, other frames' boxes, erased cursor
inline constexpr int16_t textColour = 18;     // all text, the current frame's box
inline constexpr int16_t cursorColour = 255;  // the blinking zoom-grid cursor

// The headings "Sprites: Backgnd:", "Misc:" and the entry "Black".
void drawHeadings(platform::Machine& m);

// The 13 vertical and 13 horizontal lines of the zoom grid.
void drawZoomGrid(platform::Machine& m);

// The outline around framePreview k.
void drawFrameBox(platform::Machine& m, int k, int16_t colour);

// The column strip and row strip of the zoom-grid cursor (cursorColour to
// show it, gridColour to erase it).
void drawGridCursor(platform::Machine& m, const EditorState& e, int16_t colour);

// Zoom cell (x, y), the 9 × 9 pixels inside the grid lines.
void fillZoomCell(platform::Machine& m, int x, int y, int16_t colour);

// The block and the three components of colour slot k at its menu place;
// leaves the text colour as it is.
void printMenuEntry(platform::Machine& m, LimnerState& s, int k);

// ">" or " " at the menu cursor.
void showMenuCursor(platform::Machine& m, const EditorState& e, bool shown);

// "pp/f - name" of the current frame at row 19.
void printPageLabel(platform::Machine& m, LimnerState& s);

// The replacement label at row 21: the colour being replaced and "Inverting",
// or blanks.
void printReplaceLabel(platform::Machine& m, int16_t colour);
void clearReplaceLabel(platform::Machine& m);

// The colour menu, the four previews from their slots, the zoom grid's cells
// and the page label; refresh becomes nothingPending.
void drawPage(platform::Machine& m, LimnerState& s);

}  // namespace limner
