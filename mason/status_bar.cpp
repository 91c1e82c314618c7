// The bar's text is composed into buffers reserved at start-up, so drawing it
// allocates nothing.
#include "mason/status_bar.h"

#include <cstdio>

#include "mason/editing.h"
#include "mason/text_wrap.h"
#include "platform/cp437.h"

namespace mason {

namespace {

constexpr int glyphPixels = 8;
constexpr int topRow = 1, bottomRow = platform::textRows - 1;  // text rows 1–2, or 24–25
constexpr int stripColumns = penSlots;                         // the pen strip: one 8 × 8 picture of each slot's tile
constexpr int textWidth = platform::textColumns;
constexpr int penRowWidth = textWidth - stripColumns;
constexpr char helpHint[] = "F1 help";
constexpr char slotKeys[] = "1234567890";

int wantedRow(const MasonState& s) {
    if (!s.statusShown) return -1;
    return s.cursorY >= rows / 2 ? topRow : bottomRow;
}

void appendNumber(platform::Text& out, const char* format, int value) {
    char buffer[16];
    const int n = std::snprintf(buffer, sizeof buffer, format, value);
    out.append(buffer, size_t(n));
}

void appendCell(platform::Text& out, const Cell& c) {
    appendKind(out, c[0]);
    appendNumber(out, " t%d", c[1]);
    if (c[0] == fief::actor) {
        appendNumber(out, " script %d", c[2]);
        appendNumber(out, " %d", c[3]);
        return;
    }
    appendNumber(out, " %d", c[2]);
    appendNumber(out, " %d", c[3]);
}

// What row 1 ends with: "F1 help", or while check finds errors in the world
// (as last counted) how many, so that they are not forgotten before F2.
size_t composeHint(const MasonState& s, char (&hint)[24]) {
    if (s.checkErrors <= 0) return size_t(std::snprintf(hint, sizeof hint, "%s", helpHint));
    return size_t(std::snprintf(hint, sizeof hint, "%d error%s", s.checkErrors, s.checkErrors == 1 ? "" : "s"));
}

// Row 1: the message of the last command (its words that fit), else the
// cursor's cell; the hint at the end.
void composeCellRow(const MasonState& s, platform::Text& out) {
    out.clear();
    if (!s.message.empty()) {
        platform::appendScreenText(out, s.message);
        out.resize(rowLength(out, textWidth));
    } else {
        appendNumber(out, "(%d,", s.cursorX);
        appendNumber(out, "%d) ", s.cursorY);
        if (s.cursorX == startX && s.cursorY == startY) out += "start ";
        appendCell(out, cellAt(s, s.cursorX, s.cursorY));
    }
    char hint[24];
    const size_t hintLength = composeHint(s, hint);
    const size_t room = textWidth - hintLength;  // the text, then the hint flush right
    if (out.size() < room) {
        out.resize(room, ' ');
        out.append(hint, hintLength);
    }
    out.resize(textWidth, ' ');
}

// The words of a message that row 1 left, as many as row 2 holds, "..." after
// them when there are more; "" when row 1 took the whole message.
void composeMessageRest(const MasonState& s, platform::Text& out) {
    out.clear();
    platform::appendScreenText(out, s.message);
    const std::string_view rest = afterRow(out, rowLength(out, textWidth));
    if (rest.empty()) return out.clear();
    const bool more = rest.size() > size_t(penRowWidth);
    const size_t from = size_t(rest.data() - out.data());
    const size_t length = rowLength(rest, more ? penRowWidth - moreMark.size() : penRowWidth);
    out.erase(0, from);
    out.resize(length);
    if (more) out += moreMark;
}

// Row 2, after the pen strip: the current slot and its value, the modes; or
// the rest of a message too long for row 1 (a report's detail).
void composePenRow(const MasonState& s, platform::Text& out) {
    composeMessageRest(s, out);
    if (!out.empty()) {
        out.resize(penRowWidth, ' ');
        return;
    }
    out += slotKeys[s.currentPen];
    out += ':';
    appendCell(out, pen(s));
    if (s.drawMode) out += " DRAW";
    if (s.markingBlock) out += " MARK";
    if (!shownBlock(s).empty() && !s.markingBlock) out += " BLOCK";
    if (!s.cycling) out += " still";
    out.resize(penRowWidth, ' ');
}

// Tile n shrunk to 8 × 8 (every tile pixel but one in five of each row and column).
void drawSlotTile(platform::Machine& m, const MasonState& s, int slot, int top) {
    const int tile = uint8_t(s.pens[slot][1]);
    const auto* pixels = &s.world.tilePixels[size_t(tile) * fief::cellPixels * fief::cellPixels];
    for (int y = 0; y < glyphPixels; ++y)
        for (int x = 0; x < glyphPixels; ++x)
            m.plotPoint(
                int16_t(slot * glyphPixels + x), int16_t(top + y),
                pixels[(y * fief::cellPixels / glyphPixels) * fief::cellPixels + x * fief::cellPixels / glyphPixels]);
}

void printAt(platform::Machine& m, int row, int column, const platform::Text& text) {
    m.locateText(row, column);
    m.printText(text, false);
}

}  // namespace

bool statusBarCovers(int barRow, int y) {
    if (barRow < 0) return false;
    const int top = (barRow - 1) * glyphPixels, bottom = top + 2 * glyphPixels - 1;
    return fief::cellPixels * y <= bottom && fief::cellPixels * (y + 1) - 1 >= top;
}

void moveStatusBar(MasonState& s) {
    const int wanted = wantedRow(s);
    if (wanted == s.barRow) return;
    for (int y = 0; y < rows; ++y)
        if (statusBarCovers(s.barRow, y))
            for (int x = 0; x < columns; ++x) s.changedCells.set(cellIndex(x, y));
    s.barRow = wanted;
    s.barDrawnOver = true;
}

void drawStatusBar(platform::Machine& m, MasonState& s) {
    if (s.barRow < 0) return;
    composeCellRow(s, s.line);
    const bool cellRowChanged = s.line != s.barShown[0];
    if (cellRowChanged) s.barShown[0].assign(s.line);
    composePenRow(s, s.line);
    const bool penRowChanged = s.line != s.barShown[1];
    if (penRowChanged) s.barShown[1].assign(s.line);
    if (!s.barDrawnOver && !cellRowChanged && !penRowChanged) return;
    m.setTextColour(s.brightColour);
    printAt(m, s.barRow, 1, s.barShown[0]);
    printAt(m, s.barRow + 1, stripColumns + 1, s.barShown[1]);
    for (int slot = 0; slot < penSlots; ++slot) drawSlotTile(m, s, slot, s.barRow * glyphPixels);
    s.barDrawnOver = false;
}

void pickAndSay(MasonState& s) {
    const Cell before = pen(s);
    pick(s);
    s.message.clear();
    s.message += "pen ";
    s.message += slotKeys[s.currentPen];
    s.message += ": ";
    appendCell(s.message, pen(s));
    s.message += " (was ";
    appendCell(s.message, before);
    s.message += ')';
}

void appendKind(platform::Text& out, int kind) {
    const std::string_view name = fief::nameOfKind(kind);
    if (!name.empty()) {
        out += name;
        return;
    }
    appendNumber(out, "%d", kind);
}

}  // namespace mason
