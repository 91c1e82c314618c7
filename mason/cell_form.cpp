// The form is a box of text rows over the half of the map away from the
// cursor; the tile picker takes the whole screen. The map is drawn again when
// either closes.
#include "mason/cell_form.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "fief/playfield.h"
#include "mason/editing.h"
#include "mason/kind_notes.h"
#include "mason/map_view.h"
#include "mason/modal_screens.h"
#include "mason/screen_draw.h"
#include "mason/screen_keys.h"
#include "mason/status_bar.h"
#include "platform/keys.h"

namespace mason {

namespace {

namespace keys = platform::keys;

constexpr int width = platform::textColumns;
// drawForm fills rows top to top + 8, so this must grow with each row added there; the form's
// place at the bottom is worked out from it.
constexpr int formRows = 9;
constexpr int fieldCount = 4;
constexpr int sheetSide = 16;  // tiles a row of the sheet
constexpr int playerShotTile = fief::playerTile, actorShotTile = 246;
constexpr char formHint[] = "Up Dn field  Lt Rt change  T tiles";
constexpr char formKeys[] = "Enter keep  Esc drop  digits - Bksp";
constexpr char pickerHint[] = "cursor: move";
constexpr char pickerKeys[] = "Enter: take";
constexpr char pickerEscape[] = "Esc: back";
constexpr int itemRows = 12;  // rows of the picker's text that may list items
constexpr char upArrow = 24, downArrow = 25, rightArrow = 26, leftArrow = 27;  // in the PC character set

// Fields 0 and 1 (kind, tile) have the same rule for every kind; only A and B depend on it. The
// kind is clamped because a cell may hold a value with no entry in kindNotes. The pair 1, 0 in
// kindField is an empty second range.
const ArgumentRule& ruleOf(int kind, int argument) {
    static constexpr ArgumentRule kindField{"kind", 0, lastKind, 1, 0, false};
    if (argument == 0) return kindField;
    if (argument == 1) return tileRule;
    const KindNote& note = kindNotes[size_t(std::clamp(kind, 0, lastKind))];
    return argument == 2 ? note.argA : note.argB;
}

// A row of text composed with printf's formats and printed from `column`
// to the row's end.
void printFormatted(platform::Machine& m, int row, int column, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void printFormatted(platform::Machine& m, int row, int column, const char* format, ...) {
    // vsnprintf cuts longer text to `width` characters and still ends it with a null.
    char buffer[width + 1];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    printToEdge(m, row, column, buffer);
}

// The forbidden push directions as arrows, in `out` (room for 5).
const char* arrowsOf(int bits, char* out) {
    // Bits are tested in the order 1, 2, 4, 8, so 5 gives left then down. At most four arrows and
    // the null are written, which is why five bytes are enough; higher bits are ignored.
    char* at = out;
    if (bits & 1) *at++ = leftArrow;
    if (bits & 2) *at++ = upArrow;
    if (bits & 4) *at++ = downArrow;
    if (bits & 8) *at++ = rightArrow;
    *at = 0;
    return out;
}

// The form works on its own copy of the cell. The map is untouched until keep() writes the copy
// back, so dropping the form has nothing to undo.
struct Form {
    Cell cell;
    int field = 0;
    const char* refused = nullptr;  // the meaning of the field that refused the last key, or nothing
    int refusedValue = 0;
};

void drawForm(platform::Machine& m, MasonState& s, const Form& f) {
    // With 20 playfield rows, a cursor in row 10 or below puts the form at the top of the screen,
    // and one in rows 0 to 9 puts it at the bottom.
    const int top = s.cursorY >= rows / 2 ? 1 : platform::textRows - formRows + 1;  // to the last row, over the bar
    // A kind outside 0..lastKind borrows the nearest kind's note here.
    const KindNote& note = kindNotes[size_t(std::clamp(int(f.cell[0]), 0, lastKind))];
    auto mark = [&](int field) { return f.field == field ? '>' : ' '; };
    const std::string_view kind = fief::nameOfKind(f.cell[0]);
    char arrows[5] = "";
    if (note.argA.directions) arrowsOf(f.cell[2], arrows);
    m.setTextColour(s.brightColour);
    printFormatted(m, top, 1, "Cell (%d, %d)", s.cursorX, s.cursorY);
    if (kind.empty()) {
        printFormatted(m, top + 1, 1, "%ckind %d", mark(0), f.cell[0]);
    } else {
        printFormatted(m, top + 1, 1, "%ckind %.*s", mark(0), int(kind.size()), kind.data());
    }
    printFormatted(m, top + 2, 1, "  %.*s", int(note.does.size()), note.does.data());
    printFormatted(m, top + 3, 1, "%ctile %d", mark(1), f.cell[1]);
    printFormatted(m, top + 4, 1, "%cA %d %s %.*s", mark(2), f.cell[2], arrows, int(note.argA.meaning.size()),
                   note.argA.meaning.data());
    printFormatted(m, top + 5, 1, "%cB %d  %.*s", mark(3), f.cell[3], int(note.argB.meaning.size()),
                   note.argB.meaning.data());
    if (f.refused) {
        printFormatted(m, top + 6, 1, "%s: not %d", f.refused, f.refusedValue);
    } else {
        // The empty text wipes a refusal left by the previous pass, since the form is drawn over
        // itself without clearing the screen.
        printFormatted(m, top + 6, 1, "%s", "");
    }
    printFormatted(m, top + 7, 1, "%s", formHint);
    printFormatted(m, top + 8, 1, "%s", formKeys);
}

// A value typed into the field: refused (with a note) when the field cannot take it.
void setField(Form& f, int value) {
    const ArgumentRule& rule = ruleOf(f.cell[0], f.field);
    if (!rule.allows(value)) {
        // drawForm prints this pointer with %s, so a rule's meaning has to be null-terminated and
        // outlive the form.
        f.refused = rule.meaning.data();
        f.refusedValue = value;
        return;
    }
    f.cell[f.field] = int16_t(value);
    if (f.field == 0)  // arguments the new kind cannot take start from 0
        for (int p = 2; p < fieldCount; ++p)
            if (!ruleOf(f.cell[0], p).allows(f.cell[p])) f.cell[p] = 0;
}

// Appends a digit away from zero: -12 and 3 give -123. The clamp stops one past each end of
// int16_t, so 3276 and 9 give 32768, not 32767: a number that is too large must not turn into a
// limit the rule might allow.
void typeDigit(Form& f, int digit) {
    const int v = f.cell[f.field];
    const long typed = long(v) * 10 + (v < 0 ? -digit : digit);
    setField(f, int(std::clamp(typed, long(INT16_MIN) - 1, long(INT16_MAX) + 1)));
}

void drawTileSheet(platform::Machine& m, MasonState& s, int tile) {
    m.clearScreen();
    for (int n = 0; n < fief::tileCount; ++n)
        m.pasteBlock(int16_t(fief::cellPixels * (n % sheetSide)), int16_t(fief::cellPixels * (n / sheetSide)),
                     s.view.tileImages, size_t(n) * fief::tileWords, platform::pastePset);
    // The sheet runs row by row: tile 35 is in column 3, row 2, both counted from 0.
    const int x = fief::cellPixels * (tile % sheetSide), y = fief::cellPixels * (tile / sheetSide);
    box(m, x, y, x + 9, y + 9, s.brightColour, platform::boxKind);
    box(m, x + 1, y + 1, x + 8, y + 8, s.darkColour, platform::boxKind);
    // What the tile is used for, in the text columns right of the sheet.
    constexpr int column = sheetSide * fief::cellPixels / 8 + 1;
    m.setTextColour(s.brightColour);
    int row = 1;
    printFormatted(m, row++, column, "tile %d", tile);
    if (tile == playerShotTile) printFormatted(m, row++, column, "%s", "the player, its shots");
    if (tile == actorShotTile) printFormatted(m, row++, column, "%s", "actors' shots");
    // Only playfield cells are counted; the ring around them is left out.
    int cells = 0;
    for (int cx = 0; cx < columns; ++cx)
        for (int cy = 0; cy < rows; ++cy)
            if (cellAt(s, cx, cy)[1] == tile) ++cells;
    if (cells) printFormatted(m, row++, column, "used by %d cells", cells);
    // Item 0 is skipped. The list stops after row 12, leaving `row` at 13 at most, so the hints
    // below end by row 17.
    for (int item = 1; item < 256 && row <= itemRows; ++item)
        if (s.world.items[item] == tile) printFormatted(m, row++, column, "item %d", item);
    for (const char* hint : {"", pickerHint, pickerKeys, pickerEscape}) printFormatted(m, ++row, column, "%s", hint);
}

struct PickerScreen {
    platform::Machine& m;
    MasonState& s;
    int tile;
    std::optional<int> taken;
    bool done = false;
};

// A step over the sheet's edge is ignored, not wrapped: right from tile 15 stays on 15.
void moveTile(PickerScreen& sc, const Pressed& k) {
    const Step step = cursorStep(k.key);
    const int column = sc.tile % sheetSide + step.dx, row = sc.tile / sheetSide + step.dy;
    if (column >= 0 && column < sheetSide && row >= 0 && row < fief::tileCount / sheetSide)
        sc.tile = row * sheetSide + column;
}
// `taken` is set here alone, so leaving with Escape returns nothing.
void take(PickerScreen& sc, const Pressed&) {
    sc.taken = sc.tile;
    sc.done = true;
}
void pickerHelp(PickerScreen& sc, const Pressed&) { showHelp(sc.m, sc.s, tilePickerHelp()); }
void takeNone(PickerScreen& sc, const Pressed&) { sc.done = true; }

constexpr KeyCommand<PickerScreen> tilePickerKeys[] = {
    {{cursorKeys}, moveTile, "choose a tile"},
    {{character(keys::enter)}, take, "take the tile"},
    {{functionKey(1)}, pickerHelp, "these keys"},
    {{character(keys::escape)}, takeNone, "back, taking none"},
};

struct FormScreen {
    platform::Machine& m;
    MasonState& s;
    Form f;
    bool done = false;
};

// k.index is the key's place in its table entry, 0 being up. Adding 3 modulo 4 goes back one
// field, so up from the kind lands on B.
void otherField(FormScreen& sc, const Pressed& k) {
    sc.f.field = (sc.f.field + (k.index == 0 ? fieldCount - 1 : 1)) % fieldCount;
}
void stepValue(FormScreen& sc, const Pressed& k) {
    Form& f = sc.f;
    const int step = k.index == 0 ? -1 : 1;
    const ArgumentRule& rule = ruleOf(f.cell[0], f.field);
    // With ranges 0..5 and 10..12, up from 5 tries 6, which is not allowed, and goes to 10; down
    // from 10 tries 9 and goes to 5. With a single range, setField refuses the step and the value
    // stays.
    int v = f.cell[f.field] + step;
    // Across the gap between a rule's two ranges in one step.
    if (!rule.allows(v) && rule.alsoLow <= rule.alsoHigh) v = step > 0 ? rule.alsoLow : rule.high;
    setField(f, v);
}
void digit(FormScreen& sc, const Pressed& k) { typeDigit(sc.f, k.key[0] - '0'); }
// Zero has no sign to keep, so -5 is typed as 5 and then the minus.
void negate(FormScreen& sc, const Pressed&) { setField(sc.f, -sc.f.cell[sc.f.field]); }
// Division truncates toward zero: -12 becomes -1, then 0.
void dropDigit(FormScreen& sc, const Pressed&) { setField(sc.f, sc.f.cell[sc.f.field] / 10); }
// Sets the tile whichever field is chosen. It needs no setField, as pickTile returns only numbers
// on the sheet. The picker covered the screen, so the map is redrawn before the loop draws the
// form again.
void formTile(FormScreen& sc, const Pressed&) {
    if (const std::optional<int> tile = pickTile(sc.m, sc.s, sc.f.cell[1])) sc.f.cell[1] = int16_t(*tile);
    redrawAll(sc.m, sc.s);
}
void formHelp(FormScreen& sc, const Pressed&) { showHelp(sc.m, sc.s, cellFormHelp()); }
// closeStep follows the change so that later edits do not join this undo step.
void keep(FormScreen& sc, const Pressed&) {
    changeCell(sc.s, sc.s.cursorX, sc.s.cursorY, sc.f.cell);
    sc.s.undo.closeStep();
    sc.done = true;
}
void drop(FormScreen& sc, const Pressed&) { sc.done = true; }

// Each entry's text also feeds the F1 help through cellFormHelp, so a changed handler needs its
// text changed too.
constexpr KeyCommand<FormScreen> cellFormKeys[] = {
    {{scan(keys::cursorUp), scan(keys::cursorDown)}, otherField, "the field above, below (kind, tile, A, B)"},
    {{scan(keys::cursorLeft), scan(keys::cursorRight)},
     stepValue,
     "the field's value one down, one up (across a gap in the values it takes)"},
    {{digitKeys},
     digit,
     "type the value digit by digit; one the field cannot take is refused, and the form says what the field means"},
    {{character('-')}, negate, "the value's sign"},
    {{character(keys::backspace)}, dropDigit, "the value's last digit off"},
    {{letter('t')}, formTile, "the tile from the tile picker"},
    {{functionKey(1)}, formHelp, "these keys"},
    {{character(keys::enter)}, keep, "keep the values, in one undo step"},
    {{character(keys::escape)}, drop, "drop them"},
};

}  // namespace

ScreenHelp cellFormHelp() { return screenHelp<FormScreen>("cell form", cellFormKeys); }
ScreenHelp tilePickerHelp() { return screenHelp<PickerScreen>("tile picker", tilePickerKeys); }

// Leaves the sheet on the screen: the caller must redraw. A start outside the sheet is clamped to
// its first or last tile.
std::optional<int> pickTile(platform::Machine& m, MasonState& s, int start) {
    PickerScreen screen{m, s, std::clamp(start, 0, fief::tileCount - 1), std::nullopt};
    while (!screen.done) {
        drawTileSheet(m, s, screen.tile);
        runKeyCommand<PickerScreen>(tilePickerKeys, screen, waitKey(m, s));
    }
    return screen.taken;
}

void choosePenTile(platform::Machine& m, MasonState& s) {
    Cell& p = s.pens[s.currentPen];
    // After Escape the pen keeps its tile, but the map still has to be redrawn.
    if (const std::optional<int> tile = pickTile(m, s, p[1])) p[1] = int16_t(*tile);
    redrawAll(m, s);
}

void runCellForm(platform::Machine& m, MasonState& s) {
    FormScreen screen{m, s, {cellAt(s, s.cursorX, s.cursorY), 0, nullptr, 0}};
    while (!screen.done) {
        drawForm(m, s, screen.f);
        const platform::KeyString key = waitKey(m, s);
        // Cleared before the key is handled, so a refusal shows until the next key, which may set
        // a new one.
        screen.f.refused = nullptr;
        runKeyCommand<FormScreen>(cellFormKeys, screen, key);
    }
    redrawAll(m, s);
}

}  // namespace mason
