// The 40 × 25 text grid over the picture: the cursor and its window, drawing a
// character into its cell, line ends with scrolling, tabs and picture printing.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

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
// field of k + 2 positions. Every other character stands for itself. Read
// piece by piece where it is printed, so that printing allocates nothing.
PicturePiece pieceAt(std::string_view picture, size_t& i) {
    if (picture[i] == '#') {
        const size_t end = picture.find_first_not_of('#', i);
        const size_t n = (end == std::string_view::npos ? picture.size() : end) - i;
        i += n;
        return {PicturePiece::numberField, 0, int(n)};
    }
    if (picture[i] == '\\') {
        const size_t close = picture.find_first_not_of(' ', i + 1);
        if (close != std::string_view::npos && picture[close] == '\\') {
            const int width = int(close - i + 1);
            i = close + 1;
            return {PicturePiece::textField, 0, width};
        }
    }
    return {PicturePiece::literal, picture[i++], 0};
}

// The next field from `at` on, the picture reused from its start; it has one.
PicturePiece nextField(std::string_view picture, size_t& at) {
    for (;;) {
        if (at == picture.size()) at = 0;
        const PicturePiece p = pieceAt(picture, at);
        if (p.kind != PicturePiece::literal) return p;
    }
}

// The fields the items fill, in order, picture reused from its start: each item
// must suit its field, and there must be a field at all, else nothing prints.
void checkItems(std::string_view picture, std::span<const PictureItem> items) {
    bool anyField = false;
    for (size_t at = 0; at < picture.size() && !anyField;)
        anyField = pieceAt(picture, at).kind != PicturePiece::literal;
    if (!anyField || items.empty()) fail(msg::illegalFunctionCall);
    size_t at = 0;
    for (const PictureItem& item : items) {
        const bool number = std::holds_alternative<int16_t>(item);
        if (number != (nextField(picture, at).kind == PicturePiece::numberField)) fail(msg::illegalFunctionCall);
    }
}

}  // namespace

// The cell at the cursor gets the glyph: its pixels in the text colour, all
// other pixels of the cell colour 0. A glyph printed over itself (a line
// reprinted at every poll) changes nothing and raises no pictureChanged.
void Machine::drawCharacter(uint8_t code) {
    const int left = (text.column - 1) * cellSize, top = (text.row - 1) * cellSize;
    bool changed = false;
    for (int y = 0; y < cellSize; ++y) {
        const uint8_t bits = cp437Glyphs[code][y];
        uint8_t* pixel = screen.data() + (top + y) * screenWidth + left;
        for (int x = 0; x < cellSize; ++x) {
            const uint8_t colour = (bits & (0x80 >> x)) ? text.colour : 0;
            changed |= pixel[x] != colour;
            pixel[x] = colour;
        }
    }
    if (changed) pictureChanged = true;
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
void Machine::printText(std::string_view value, bool lineEnd) {
    startPrinting(value.size());
    for (char c : value) putCharacter(uint8_t(c));
    if (lineEnd) endLine();
}

// A text that fits on a fresh row is never split.
void Machine::startPrinting(size_t length) {
    if (text.column != 1 && int(length) > pastLastColumn - text.column) endLine();
}

// Only columns of the grid can be tabbed to: anything else would ask for
// blanks past the end of the row.
void Machine::tabTo(int column) {
    if (column < 1 || column > textColumns) fail(msg::illegalFunctionCall);
    if (text.column > column) endLine();
    while (text.column < column) putCharacter(' ');
}

void Machine::printPicture(std::string_view picture, std::span<const PictureItem> items, bool lineEnd) {
    checkItems(picture, items);
    auto printLiteral = [&](char c) {
        startPrinting(1);
        putCharacter(uint8_t(c));
    };
    size_t at = 0;
    for (const PictureItem& item : items) {
        // The literals before the item's field, the picture starting again
        // when items remain at its end.
        PicturePiece field;
        for (;;) {
            if (at == picture.size()) at = 0;
            field = pieceAt(picture, at);
            if (field.kind != PicturePiece::literal) break;
            printLiteral(field.character);
        }
        if (field.kind == PicturePiece::numberField) {
            // Too wide for its field: "%" and every digit.
            char digits[8];
            const int n = int(std::to_chars(digits, digits + sizeof digits, std::get<int16_t>(item)).ptr - digits);
            startPrinting(size_t(n > field.width ? n + 1 : field.width));
            if (n > field.width) putCharacter('%');
            for (int k = n; k < field.width; ++k) putCharacter(' ');
            for (int k = 0; k < n; ++k) putCharacter(uint8_t(digits[k]));
        } else {
            const Text& value = std::get<Text>(item);
            startPrinting(size_t(field.width));
            for (int k = 0; k < field.width; ++k) putCharacter(k < int(value.size()) ? uint8_t(value[k]) : ' ');
        }
    }
    // The literals after the last field, up to the next field or the end.
    while (at < picture.size()) {
        const PicturePiece p = pieceAt(picture, at);
        if (p.kind != PicturePiece::literal) break;
        printLiteral(p.character);
    }
    if (lineEnd) endLine();
}

}  // namespace platform
