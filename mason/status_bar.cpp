// The bar's text is composed into buffers reserved at start-up, so drawing it
// allocates nothing.
#include "mason/status_bar.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "mason/editing.h"
#include "mason/kind_notes.h"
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

// The cell's kind, tile and arguments; `brief` leaves out the arguments its
// kind does not use and the word "script", for a row short of room.
void appendCell(platform::Text& out, const Cell& c, bool brief = false) {
    appendKind(out, c[0]);
    appendNumber(out, " t%d", c[1]);
    const KindNote& note = kindNotes[size_t(std::clamp(int(c[0]), 0, lastKind))];
    if (c[0] == fief::actor && !brief) out += " script";
    if (!brief || note.argA.meaning != unused.meaning) appendNumber(out, " %d", c[2]);
    if (!brief || note.argB.meaning != unused.meaning) appendNumber(out, " %d", c[3]);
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

// The words of a message that row 1 left, as many as row 2 holds (the pen
// strip gives way to them), "..." after them when there are more; "" when
// row 1 took the whole message.
void composeMessageRest(const MasonState& s, platform::Text& out) {
    out.clear();
    platform::appendScreenText(out, s.message);
    const std::string_view rest = afterRow(out, rowLength(out, textWidth));
    if (rest.empty()) return out.clear();
    const bool more = rest.size() > size_t(textWidth);
    const size_t from = size_t(rest.data() - out.data());
    const size_t length = rowLength(rest, more ? textWidth - moreMark.size() : textWidth);
    out.erase(0, from);
    out.resize(length);
    if (more) out += moreMark;
}

// Row 2, after the pen strip: the current slot and its value, the modes; or
// the rest of a message too long for row 1 (a report's detail) over the
// whole row.
void composePenRow(const MasonState& s, platform::Text& out) {
    composeMessageRest(s, out);
    if (!out.empty()) {
        out.resize(textWidth, ' ');
        return;
    }
    // The pen and the modes in words; where they do not fit, the modes by
    // their initials, and then the pen without what its kind does not use.
    const bool modes[] = {s.drawMode, s.markingBlock, !shownBlock(s).empty() && !s.markingBlock, !s.cycling};
    constexpr std::string_view words[] = {" DRAW", " MARK", " BLOCK", " still"};
    for (int form = 0; form < 3; ++form) {
        out.clear();
        out += slotKeys[s.currentPen];
        out += ':';
        appendCell(out, pen(s), form == 2);
        for (size_t i = 0; i < std::size(modes); ++i)
            if (modes[i]) out += form == 0 ? words[i] : words[i].substr(0, 2);
        if (out.size() <= size_t(penRowWidth)) break;
    }
    out.resize(penRowWidth, ' ');
}

// Tile n shrunk to 8 × 8 (every tile pixel but one in five of each row and column).
void drawSlotTile(platform::Machine& m, const MasonState& s, int slot, int top) {
    const int tile = uint8_t(s.pens[slot][1]);
    const auto* pixels = &s.world.tilePixels[size_t(tile) * fief::pixelsPerTile];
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
    if (s.barShown[1].size() == size_t(textWidth)) {  // a message's rest, where the strip was
        printAt(m, s.barRow + 1, 1, s.barShown[1]);
    } else {
        printAt(m, s.barRow + 1, stripColumns + 1, s.barShown[1]);
        for (int slot = 0; slot < penSlots; ++slot) drawSlotTile(m, s, slot, s.barRow * glyphPixels);
    }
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
