// The 40 × 25 text grid over the picture: the cursor and its window, drawing a
// character into its cell, line ends with scrolling, tabs and picture printing.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/glyphs.h"
#include "platform/machine.h"

namespace platform {

namespace {

constexpr int cellSize = 8;
constexpr int pastLastColumn = textColumns + 1;

bool rowAllowed(const TextState& t, int row) {
    return (row >= t.windowTop && row <= t.windowBottom) || (row == textRows && t.keyLineHidden);
}

// --- picture strings

struct PicturePiece {
    enum Kind { literal, numberField, textField } kind;
    char character;  // literal
    int width;       // fields: the positions they print
};

// A run of n "#" is a number field of n positions; "\", k blanks, "\" a text
// field of k + 2 positions. Every other character stands for itself.
std::vector<PicturePiece> parsePicture(const Text& picture) {
    std::vector<PicturePiece> pieces;
    for (size_t i = 0; i < picture.size();) {
        if (picture[i] == '#') {
            const size_t end = picture.find_first_not_of('#', i);
            const size_t n = (end == Text::npos ? picture.size() : end) - i;
            pieces.push_back({PicturePiece::numberField, 0, int(n)});
            i += n;
            continue;
        }
        if (picture[i] == '\\') {
            const size_t close = picture.find_first_not_of(' ', i + 1);
            if (close != Text::npos && picture[close] == '\\') {
                pieces.push_back({PicturePiece::textField, 0, int(close - i + 1)});
                i = close + 1;
                continue;
            }
        }
        pieces.push_back({PicturePiece::literal, picture[i], 0});
        ++i;
    }
    return pieces;
}

Text formatNumber(int16_t value, int width) {
    const Text digits = std::to_string(value);
    if (int(digits.size()) > width) return "%" + digits;
    return Text(width - digits.size(), ' ') + digits;
}

Text formatText(const Text& value, int width) {
    Text shown = value.substr(0, size_t(width));
    shown.resize(size_t(width), ' ');
    return shown;
}

// The fields the items fill, in order, picture reused from its start: each item
// must suit its field, and there must be a field at all, else nothing prints.
void checkItems(const std::vector<PicturePiece>& pieces, std::span<const PictureItem> items) {
    std::vector<PicturePiece::Kind> fields;
    for (const PicturePiece& p : pieces)
        if (p.kind != PicturePiece::literal) fields.push_back(p.kind);
    if (fields.empty() || items.empty()) fail(msg::illegalFunctionCall);
    for (size_t i = 0; i < items.size(); ++i) {
        const bool number = std::holds_alternative<int16_t>(items[i]);
        if (number != (fields[i % fields.size()] == PicturePiece::numberField)) fail(msg::illegalFunctionCall);
    }
}

}  // namespace

// The cell at the cursor gets the glyph: its pixels in the text colour, all
// other pixels of the cell colour 0.
void Machine::drawCharacter(uint8_t code) {
    const int left = (text.column - 1) * cellSize, top = (text.row - 1) * cellSize;
    for (int y = 0; y < cellSize; ++y) {
        const uint8_t bits = cp437Glyphs[code][y];
        uint8_t* pixel = screen.data() + (top + y) * screenWidth + left;
        for (int x = 0; x < cellSize; ++x) pixel[x] = (bits & (0x80 >> x)) ? text.colour : 0;
    }
    pictureChanged = true;
}

// The window's rows move up one text row; its bottom row becomes colour 0.
void Machine::scrollWindow() {
    const size_t rowBytes = size_t(cellSize) * screenWidth;
    uint8_t* top = screen.data() + (text.windowTop - 1) * rowBytes;
    uint8_t* bottom = screen.data() + (text.windowBottom - 1) * rowBytes;
    std::memmove(top, top + rowBytes, size_t(bottom - top));
    std::fill_n(bottom, rowBytes, uint8_t(0));
    pictureChanged = true;
}

// Column 1 of the next row. On the window's bottom row the window scrolls. On
// row 25 below the window (reachable only by locateText) the line ends as if
// from the bottom row, so text flowing on from row 25 lands in the window
// instead of rewriting row 25 or running off the grid.
void Machine::endLine() {
    TextState& t = text;
    t.column = 1;
    if (t.row < t.windowBottom) {
        ++t.row;
        return;
    }
    scrollWindow();
    t.row = t.windowBottom;
}

// One character at the cursor, ending the line first when the row is full.
void Machine::putCharacter(uint8_t code) {
    if (text.column == pastLastColumn) endLine();
    drawCharacter(code);
    ++text.column;
}

void Machine::locateText(std::optional<int> row, std::optional<int> column) {
    if (row && !rowAllowed(text, *row)) fail(msg::illegalFunctionCall);
    if (column && (*column < 1 || *column > textColumns)) fail(msg::illegalFunctionCall);
    if (row) text.row = *row;
    if (column) text.column = *column;
}

void Machine::setTextColour(int colour) {
    if (colour < 0 || colour > 255) fail(msg::illegalFunctionCall);
    text.colour = uint8_t(colour);
}

void Machine::setTextWindow(int top, int bottom) {
    const int lowest = text.keyLineHidden ? textRows : textRows - 1;
    if (top < 1 || top > bottom || bottom > lowest) fail(msg::illegalFunctionCall);
    text.windowTop = top;
    text.windowBottom = bottom;
    text.row = top;
    text.column = 1;
}

void Machine::hideKeyLine() { text.keyLineHidden = true; }

// Codes below 32 are drawn as their glyphs (☺, ♥, …): the console has no
// control characters.
void Machine::printText(const Text& value, bool lineEnd) {
    // A text that fits on a fresh row is never split.
    if (text.column != 1 && int(value.size()) > pastLastColumn - text.column) endLine();
    for (char c : value) putCharacter(uint8_t(c));
    if (lineEnd) endLine();
}

// Only columns of the grid can be tabbed to: anything else would ask for
// blanks past the end of the row.
void Machine::tabTo(int column) {
    if (column < 1 || column > textColumns) fail(msg::illegalFunctionCall);
    if (text.column > column) endLine();
    while (text.column < column) putCharacter(' ');
}

void Machine::printPicture(const Text& picture, std::span<const PictureItem> items, bool lineEnd) {
    const std::vector<PicturePiece> pieces = parsePicture(picture);
    checkItems(pieces, items);
    size_t next = 0;
    auto printLiterals = [&] {
        while (next < pieces.size() && pieces[next].kind == PicturePiece::literal)
            printText(Text(1, pieces[next++].character), false);
    };
    for (const PictureItem& item : items) {
        printLiterals();
        if (next == pieces.size()) {
            next = 0;  // items remain: the picture starts again
            printLiterals();
        }
        const PicturePiece& field = pieces[next++];
        if (field.kind == PicturePiece::numberField) {
            printText(formatNumber(std::get<int16_t>(item), field.width), false);
        } else {
            printText(formatText(std::get<Text>(item), field.width), false);
        }
    }
    printLiterals();
    if (lineEnd) endLine();
}

}  // namespace platform
