// The form is a box of text rows over the half of the map away from the
// cursor; the tile picker takes the whole screen. The map is drawn again when
// either closes.
#include "mason/cell_form.h"

#include <cstdio>
#include <string>

#include "fief/playfield.h"
#include "mason/editing.h"
#include "mason/kind_notes.h"
#include "mason/map_view.h"
#include "mason/modal_screens.h"
#include "mason/status_bar.h"
#include "platform/keys.h"

namespace mason {

namespace {

namespace keys = platform::keys;

constexpr int width = platform::textColumns;
constexpr int formRows = 9;
constexpr int fieldCount = 4;
constexpr int sheetSide = 16;  // tiles a row of the sheet
constexpr int playerShotTile = fief::playerTile, actorShotTile = 246;
constexpr char formHint[] = "Up Dn field  Lt Rt change  T tiles";
constexpr char formKeys[] = "Enter keep  Esc drop  digits - Bksp";
constexpr char pickerHint[] = "cursor: move";
constexpr char pickerKeys[] = "Enter: take";
constexpr char pickerEscape[] = "Esc: back";
constexpr char upArrow = 24, downArrow = 25, rightArrow = 26, leftArrow = 27;  // in the PC character set

const ArgumentRule& ruleOf(int kind, int argument) {
    static constexpr ArgumentRule kindField{"kind", 0, lastKind, 1, 0, false};
    if (argument == 0) return kindField;
    if (argument == 1) return tileRule;
    const KindNote& note = kindNotes[size_t(std::clamp(kind, 0, lastKind))];
    return argument == 2 ? note.argA : note.argB;
}

std::string number(int v) { return std::to_string(v); }

void printRow(platform::Machine& m, int row, std::string text) {
    text.resize(width, ' ');
    m.locateText(row, 1);
    m.printText(text, false);
}

std::string arrowsOf(int bits) {
    std::string out;
    if (bits & 1) out += leftArrow;
    if (bits & 2) out += upArrow;
    if (bits & 4) out += downArrow;
    if (bits & 8) out += rightArrow;
    return out;
}

struct Form {
    Cell cell;
    int field = 0;
    std::string note;  // why a key was refused
};

void drawForm(platform::Machine& m, const MasonState& s, const Form& f) {
    const int top = s.cursorY >= rows / 2 ? 1 : platform::textRows - formRows;
    const KindNote& note = kindNotes[size_t(std::clamp(int(f.cell[0]), 0, lastKind))];
    auto mark = [&](int field) { return std::string(f.field == field ? ">" : " "); };
    platform::Text kindName;
    appendKind(kindName, f.cell[0]);
    m.setTextColour(s.brightColour);
    printRow(m, top, "Cell (" + number(s.cursorX) + ", " + number(s.cursorY) + ")");
    printRow(m, top + 1, mark(0) + "kind " + kindName + " " + (f.cell[0] >= 0 && f.cell[0] <= lastKind ? "" : "?"));
    printRow(m, top + 2, "  " + std::string(note.does));
    printRow(m, top + 3, mark(1) + "tile " + number(f.cell[1]));
    std::string a = mark(2) + "A " + number(f.cell[2]);
    if (note.argA.directions) a += " " + arrowsOf(f.cell[2]);
    printRow(m, top + 4, a + "  " + std::string(note.argA.meaning));
    printRow(m, top + 5, mark(3) + "B " + number(f.cell[3]) + "  " + std::string(note.argB.meaning));
    printRow(m, top + 6, f.note);
    printRow(m, top + 7, formHint);
    printRow(m, top + 8, formKeys);
}

// A value typed into the field: refused (with a note) when the field cannot take it.
void setField(Form& f, int value) {
    const ArgumentRule& rule = ruleOf(f.cell[0], f.field);
    if (!rule.allows(value)) {
        f.note = std::string(f.field == 0 ? "kind" : f.field == 1 ? "tile" : rule.meaning) + ": not " + number(value);
        return;
    }
    f.cell[f.field] = int16_t(value);
    if (f.field == 0)  // arguments the new kind cannot take start from 0
        for (int p = 2; p < fieldCount; ++p)
            if (!ruleOf(f.cell[0], p).allows(f.cell[p])) f.cell[p] = 0;
}

void typeDigit(Form& f, int digit) {
    const int v = f.cell[f.field];
    const long typed = long(v) * 10 + (v < 0 ? -digit : digit);
    if (typed < INT16_MIN || typed > INT16_MAX) {
        f.note = "too large";
        return;
    }
    setField(f, int(typed));
}

void drawTileSheet(platform::Machine& m, MasonState& s, int tile) {
    m.clearScreen();
    for (int n = 0; n < fief::tileCount; ++n)
        m.pasteBlock(int16_t(fief::cellPixels * (n % sheetSide)), int16_t(fief::cellPixels * (n / sheetSide)),
                     s.view.tileImages, size_t(n) * fief::tileWords, platform::pastePset);
    const int x = fief::cellPixels * (tile % sheetSide), y = fief::cellPixels * (tile / sheetSide);
    m.drawLine(int16_t(x), int16_t(y), int16_t(x + 9), int16_t(y + 9), s.brightColour, platform::solidStyle,
               platform::boxKind);
    m.drawLine(int16_t(x + 1), int16_t(y + 1), int16_t(x + 8), int16_t(y + 8), s.darkColour, platform::solidStyle,
               platform::boxKind);
    // What the tile is used for, in the text columns right of the sheet.
    std::vector<std::string> uses{"tile " + number(tile)};
    if (tile == playerShotTile) uses.push_back("the player, its shots");
    if (tile == actorShotTile) uses.push_back("actors' shots");
    int cells = 0;
    for (int cx = 0; cx < columns; ++cx)
        for (int cy = 0; cy < rows; ++cy)
            if (cellAt(s, cx, cy)[1] == tile) ++cells;
    if (cells) uses.push_back(number(cells) + " cells show it");
    for (int item = 1; item < 256 && uses.size() < 12; ++item)
        if (s.world.items[item] == tile) uses.push_back("item " + number(item));
    uses.insert(uses.end(), {"", pickerHint, pickerKeys, pickerEscape});
    m.setTextColour(s.brightColour);
    constexpr int column = sheetSide * fief::cellPixels / 8 + 1;  // right of the sheet
    for (int r = 0; r < int(uses.size()) && r < platform::textRows; ++r) {
        std::string text = uses[r];
        text.resize(width - column + 1, ' ');
        m.locateText(r + 1, column);
        m.printText(text, false);
    }
}

}  // namespace

std::optional<int> pickTile(platform::Machine& m, MasonState& s, int start) {
    int tile = std::clamp(start, 0, fief::tileCount - 1);
    for (;;) {
        drawTileSheet(m, s, tile);
        const platform::KeyString key = waitKey(m, s);
        const int scan = keys::scanCodeOf(key);
        if (scan == keys::cursorLeft && tile % sheetSide > 0) --tile;
        if (scan == keys::cursorRight && tile % sheetSide < sheetSide - 1) ++tile;
        if (scan == keys::cursorUp && tile >= sheetSide) tile -= sheetSide;
        if (scan == keys::cursorDown && tile < fief::tileCount - sheetSide) tile += sheetSide;
        if (key == keys::characterKey(keys::enter)) return tile;
        if (key == keys::characterKey(keys::escape)) return std::nullopt;
    }
}

void choosePenTile(platform::Machine& m, MasonState& s) {
    Cell& p = s.pens[s.currentPen];
    if (const std::optional<int> tile = pickTile(m, s, p[1])) p[1] = int16_t(*tile);
    redrawAll(m, s);
}

void runCellForm(platform::Machine& m, MasonState& s) {
    Form f{cellAt(s, s.cursorX, s.cursorY), 0, {}};
    for (;;) {
        drawForm(m, s, f);
        const platform::KeyString key = waitKey(m, s);
        const int scan = keys::scanCodeOf(key);
        f.note.clear();
        if (key == keys::characterKey(keys::escape)) break;
        if (key == keys::characterKey(keys::enter)) {
            changeCell(s, s.cursorX, s.cursorY, f.cell);
            s.undo.closeStep();
            break;
        }
        if (scan == keys::cursorUp) f.field = (f.field + fieldCount - 1) % fieldCount;
        if (scan == keys::cursorDown) f.field = (f.field + 1) % fieldCount;
        if (scan == keys::cursorLeft || scan == keys::cursorRight) {
            const int step = scan == keys::cursorLeft ? -1 : 1;
            const ArgumentRule& rule = ruleOf(f.cell[0], f.field);
            int v = f.cell[f.field] + step;
            // Across the gap between a rule's two ranges in one step.
            if (!rule.allows(v) && rule.alsoLow <= rule.alsoHigh) v = step > 0 ? rule.alsoLow : rule.high;
            setField(f, v);
        }
        if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') typeDigit(f, key[0] - '0');
        if (key == "-") setField(f, -f.cell[f.field]);
        if (key == keys::characterKey(keys::backspace)) setField(f, f.cell[f.field] / 10);
        if (key == "t" || key == "T") {
            if (const std::optional<int> tile = pickTile(m, s, f.cell[1])) f.cell[1] = int16_t(*tile);
            redrawAll(m, s);
        }
    }
    redrawAll(m, s);
}

}  // namespace mason
