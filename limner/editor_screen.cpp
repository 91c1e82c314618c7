// The editor's screen layout and the drawing of its parts.
#include "limner/editor_screen.h"

#include <array>

#include "limner/sprite_files.h"

namespace limner {

namespace {

using platform::Machine;
using platform::PictureItem;
using platform::Text;

// Draws the editor's parts at fixed places, text by row and column and shapes by pixel. drawPage
// ties them together: it prints the colour menu, pastes the page's stored frames into the
// previews, then reads the current frame's preview back from the screen to fill the zoom cells.
// Labels and the menu cursor print in the text colour in force, and printMenuEntry changes it, so
// the order of calls matters.
constexpr char headingLeft[] = "Sprites: Backgnd:";
constexpr char headingMisc[] = "Misc:";
constexpr char blackEntry[] = "Black";
constexpr char componentPicture[] = "##";
constexpr char pageLabelPicture[] = "##/# - \\          \\";
constexpr char menuCursor[] = ">";
constexpr char menuCursorErased[] = " ";
constexpr char inverting[] = "Inverting";
constexpr char replaceLabelBlank[] = "           ";
constexpr char modeNames[2][10] = {"Continual", "Triggered"};

constexpr char fullBlock = char(219);
constexpr int16_t componentColours[3] = {19, 20, 21};  // red, green, blue numbers

constexpr int pageLabelRow = 19, labelColumn = 20, replaceLabelRow = 21;
constexpr int headingRow = 1, miscRow = 18, blackRow = 2, blackColumn = 4;

// The zoom grid: 12 × 12 cells of 10 pixels between lines from (190, 10) to (310, 130).
constexpr int gridLeft = 190, gridTop = 10, cellPixels = 10, gridLines = frameSize + 1;
constexpr int gridRight = gridLeft + cellPixels * frameSize, gridBottom = gridTop + cellPixels * frameSize;

void line(Machine& m, int x1, int y1, int x2, int y2, int16_t colour, int kind) {
    m.drawLine(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), colour, platform::solidStyle, kind);
}

void printAt(Machine& m, int row, int column, const Text& text, bool lineEnd) {
    m.locateText(row, column);
    m.printText(text, lineEnd);
}

struct MenuPlace {
    int row, blockColumn;
};

// Where colour slot k (1..44) stands in the menu: the inverse of selectMenuEntry.
MenuPlace menuPlace(int k) {
    // Slot 1 stands on row 3, below Black on row 2; slot 16 on row 2, slot 30 on row 19 and slot
    // 37 on row 18. Block columns 2 and 11 are one to the right of the menu cursor's columns 1 and
    // 10.
    if (k <= 15) return {k + 2, 2};
    if (k <= 29) return {k - 14, 11};
    if (k <= 36) return {k - 11, 2};
    return {k - 19, 11};
}

// Any other mode gives an empty name, so modeNames is not indexed out of its range.
Text modeName(int16_t mode) { return mode == continual || mode == triggered ? modeNames[mode] : ""; }

}  // namespace

void drawHeadings(Machine& m) {
    m.setTextColour(textColour);
    printAt(m, headingRow, 1, headingLeft, true);
    printAt(m, miscRow, 1, headingMisc, true);
    printAt(m, blackRow, blackColumn, blackEntry, true);
}

void drawZoomGrid(Machine& m) {
    for (int d = 0; d < gridLines; ++d) {
        line(m, gridLeft + cellPixels * d, gridTop, gridLeft + cellPixels * d, gridBottom, gridColour,
             platform::lineKind);
        line(m, gridLeft, gridTop + cellPixels * d, gridRight, gridTop + cellPixels * d, gridColour,
             platform::lineKind);
    }
}

void drawFrameBox(Machine& m, int k, int16_t colour) {
    // The box runs from one pixel before the frame to one pixel after it, so the outline leaves
    // the image pixels alone.
    const int left = framePreviewLeft - 1, top = framePreviewTop(k) - 1;
    line(m, left, top, left + frameSize + 1, top + frameSize + 1, colour, platform::boxKind);
}

void drawGridCursor(Machine& m, const EditorState& e, int16_t colour) {
    // At cursorX 3 the column strip spans x 220 to 230, right on two grid lines, so drawing it
    // again in gridColour restores the grid.
    const int x = gridLeft + cellPixels * e.cursorX, y = gridTop + cellPixels * e.cursorY;
    line(m, x, gridTop, x + cellPixels, gridBottom, colour, platform::boxKind);
    line(m, gridLeft, y, gridRight, y + cellPixels, colour, platform::boxKind);
}

void fillZoomCell(Machine& m, int x, int y, int16_t colour) {
    // Cell 2 runs from 211 to 219, between the lines at 210 and 220.
    const int left = gridLeft + 1 + cellPixels * x, top = gridTop + 1 + cellPixels * y;
    line(m, left, top, left + cellPixels - 2, top + cellPixels - 2, colour, platform::filledBoxKind);
}

void printMenuEntry(Machine& m, LimnerState& s, int k) {
    const MenuPlace place = menuPlace(k);
    const ColourSlot& c = colourSlot(s, k);
    m.locateText(place.row, place.blockColumn);
    m.setTextColour(slotColour(k));
    m.printText(Text(1, fullBlock), false);
    const int16_t components[3] = {c.red, c.green, c.blue};
    // Ends with the blue number's text colour in force, so callers set textColour again before
    // printing other text.
    for (int i = 0; i < 3; ++i) {
        m.setTextColour(componentColours[i]);
        const std::array<PictureItem, 1> item{components[i]};
        m.printPicture(componentPicture, item, false);
    }
}

void showMenuCursor(Machine& m, const EditorState& e, bool shown) {
    printAt(m, e.menuRow, e.menuColumn, shown ? menuCursor : menuCursorErased, false);
}

void printPageLabel(Machine& m, LimnerState& s) {
    const EditorState& e = s.editor;
    // The frame number is printed counting from 0, whereas copyFrameFromPreview takes preview
    // numbers counting from 1.
    const std::array<PictureItem, 3> items{e.page, e.frame, modeName(frameMode(s, slotIndex(e.page, e.frame)))};
    m.locateText(pageLabelRow, labelColumn);
    m.printPicture(pageLabelPicture, items, true);
}

void printReplaceLabel(Machine& m, int16_t colour) {
    m.locateText(replaceLabelRow, labelColumn);
    m.setTextColour(colour);
    m.printText(Text{fullBlock, ' '}, false);
    m.setTextColour(textColour);
    m.printText(inverting, true);
}

// The eleven blanks cover the block, the space and the nine letters of the label.
void clearReplaceLabel(Machine& m) { printAt(m, replaceLabelRow, labelColumn, replaceLabelBlank, true); }

void drawPage(Machine& m, LimnerState& s) {
    EditorState& e = s.editor;
    for (int k = 1; k < colourSlotCount; ++k) printMenuEntry(m, s, k);
    m.setTextColour(textColour);
    for (int k = 0; k < framesPerPage; ++k) {
        line(m, framePreviewLeft, framePreviewTop(k), framePreviewRight, framePreviewBottom(k), 0, platform::boxKind);
        pasteStoredFrame(m, s, slotIndex(e.page, k), framePreviewLeft, framePreviewTop(k));
    }
    // Reads the pixels just pasted, so it must come after the preview loop.
    for (int x = 0; x < frameSize; ++x)
        for (int y = 0; y < frameSize; ++y)
            fillZoomCell(m, x, y, m.readPoint(int16_t(framePreviewLeft + x), int16_t(framePreviewTop(e.frame) + y)));
    printPageLabel(m, s);
    // Left at redrawPage, this would make keyLoop return after a single key.
    e.refresh = nothingPending;
}

}  // namespace limner
