// Two columns of eleven items a page, each on two text rows so that its
// 10 × 10 tile fits beside its text.
#include "mason/item_list.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "fief/world.h"
#include "mason/cell_form.h"
#include "mason/editing.h"
#include "mason/map_view.h"
#include "mason/modal_screens.h"
#include "mason/screen_draw.h"
#include "mason/screen_keys.h"
#include "platform/keys.h"

namespace mason {

namespace {

namespace keys = platform::keys;

// Eleven items of two text rows each fill rows 3 to 24, which leaves rows 1 and 2 for the headings
// and row 25 for the keys.
constexpr int columnItems = 11, pageItems = 2 * columnItems, firstRow = 3;
constexpr int columnWidth = platform::textColumns / 2;

const char* nameOf(int item) { return item == 1 ? "health" : item == 2 ? "ammo" : ""; }

void drawList(platform::Machine& m, MasonState& s, const ItemUses& uses, int chosen) {
    m.clearScreen();
    m.setTextColour(s.brightColour);
    // While scripts.txt does not assemble, S counts the lines that do.
    printPadded(
        m, 1, 1, platform::textColumns,
        s.scriptsAssemble ? "items: M map, S scripts, ! no picture" : "M map, S lines that assemble, ! no tile");
    char text[64];
    const int tile = s.world.items[chosen];
    std::snprintf(text, sizeof text, "item %d%s%s: tile %d%s%s", chosen, chosen <= 2 ? " " : "", nameOf(chosen), tile,
                  uses.map.test(size_t(chosen)) ? ", map" : "", uses.scripts.test(size_t(chosen)) ? ", scripts" : "");
    printPadded(m, 2, 1, platform::textColumns, text);
    // The page follows from the chosen item alone: item 30 gives (30 - 1) / 22 * 22 + 1 = 23, so
    // its page starts at item 23. The last page starts at 89 and ends early, at item 102.
    const int first = firstItem + (chosen - firstItem) / pageItems * pageItems;
    for (int i = 0; i < pageItems && first + i <= lastItem; ++i) {
        // Items run down the left column, then the right: i = 13 is column 1, row 3 + 2 * 2 = 7.
        const int item = first + i, column = i / columnItems, row = firstRow + 2 * (i % columnItems);
        // Text rows and columns count from 1 and are 8 pixels wide and high, so row 7 starts at
        // pixel 48. In the left column the tile covers pixels 4 to 13, and the text starts clear
        // of it at pixel 16.
        const int left = column * columnWidth * 8 + 4, top = (row - 1) * 8;
        m.pasteBlock(int16_t(left), int16_t(top), s.view.tileImages, fief::tileStart(s.world.items[item]),
                     platform::pastePset);
        // The mark ! is for an item that the map or a script uses while its tile is 0; an unused
        // item with tile 0 gets none.
        const bool used = uses.map.test(size_t(item)) || uses.scripts.test(size_t(item));
        std::snprintf(text, sizeof text, "%3d %-6s%3d %c%c%c", item, nameOf(item), s.world.items[item],
                      uses.map.test(size_t(item)) ? 'M' : ' ', uses.scripts.test(size_t(item)) ? 'S' : ' ',
                      used && s.world.items[item] == 0 ? '!' : ' ');
        printPadded(m, row, column * columnWidth + 3, columnWidth - 3, text);
        if (item == chosen)
            box(m, left - 2, top - 1, left + columnWidth * 8 - 6, top + 10, s.brightColour, platform::boxKind);
    }
    printPadded(m, 25, 1, platform::textColumns - 1, "Enter tile  PgUp PgDn  U Y undo  Esc");
}

// Lives for one visit to the list, so each visit starts at the first item. A command sets
// `leaving`, and editItems ends its loop once that command has returned.
struct ItemListScreen {
    platform::Machine& m;
    MasonState& s;
    ItemUses uses;
    int chosen = firstItem;
    bool leaving = false;
};

// Every move of the choice passes through this clamp, so `chosen` can index the item table without
// another check.
void choose(ItemListScreen& sc, int item) { sc.chosen = std::clamp(item, firstItem, lastItem); }
void moveChoice(ItemListScreen& sc, const Pressed& k) {
    const Step step = cursorStep(k.key);
    // A step sideways is eleven items, which also crosses pages: right from item 12 is 23, the
    // first of the next page. Right from 95 stops at 102.
    choose(sc, sc.chosen + step.dy + step.dx * columnItems);
}
// k.index is the key's place in its table entry: 0 for Page Up, 1 for Page Down.
void turnPage(ItemListScreen& sc, const Pressed& k) { choose(sc, sc.chosen + (k.index ? pageItems : -pageItems)); }
void giveTile(ItemListScreen& sc, const Pressed&) {
    // When the picker gives no tile, the item keeps its own and nothing is recorded.
    if (const std::optional<int> tile = pickTile(sc.m, sc.s, sc.s.world.items[sc.chosen]))
        changeItemTile(sc.s, sc.chosen, *tile);
}
void undo(ItemListScreen& sc, const Pressed&) { undoStep(sc.s); }
void redo(ItemListScreen& sc, const Pressed&) { redoStep(sc.s); }
void help(ItemListScreen& sc, const Pressed&) { showHelp(sc.m, sc.s, itemListHelp()); }
void back(ItemListScreen& sc, const Pressed&) { sc.leaving = true; }

constexpr KeyCommand<ItemListScreen> itemListKeys[] = {
    {{cursorKeys}, moveChoice, "choose an item (left and right: the other column)"},
    {{scan(keys::pageUp), scan(keys::pageDown)}, turnPage, "the page before, after"},
    {{character(keys::enter), letter('t')}, giveTile, "give the chosen item a tile with the tile picker"},
    {{letter('u'), character(keys::ctrl('Z'))}, undo, "undo, as on the map"},
    {{letter('y'), character(keys::ctrl('Y'))}, redo, "redo, as on the map"},
    {{functionKey(1)}, help, "these keys"},
    {{character(keys::escape)}, back, "back to the map"},
};

}  // namespace

ScreenHelp itemListHelp() { return screenHelp<ItemListScreen>("item list", itemListKeys); }

ItemUses itemUses(const MasonState& s) {
    ItemUses uses;
    // The range test on c[2] keeps std::bitset::set from throwing on a number it has no bit for.
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y)
            if (const Cell c = cellAt(s, x, y); (c[0] == fief::pickup || c[0] == fief::lock) && c[2] >= 0 && c[2] < 256)
                uses.map.set(size_t(c[2]));
    for (const fief_source::Bytes& script : s.world.scripts)
        for (size_t p = 0; p < script.size();) {
            // The walk goes from operation to operation, skipping operands, so that an operand
            // equal to an item operation's code is not taken for one. A code without a name counts
            // as a single byte.
            const uint8_t code = script[p];
            const fief::ScriptOpInfo& op = fief::scriptOps[code];
            const bool namesItem = code == fief::ifHasItem || code == fief::ifItemEquals || code == fief::addToItem ||
                                   code == fief::setItem;
            // A script may end right after the operation's code; then there is no item byte to
            // read.
            if (namesItem && p + 1 < script.size()) uses.scripts.set(script[p + 1]);
            p += 1 + (op.name.empty() ? 0 : size_t(op.operands));
        }
    return uses;
}

void editItems(platform::Machine& m, MasonState& s) {
    ItemListScreen screen{m, s, itemUses(s)};
    for (;;) {
        drawList(m, s, screen.uses, screen.chosen);
        const platform::KeyString key = waitKey(m, s);
        // Closed before the command so that it cannot join a step still open, and after it so that
        // the next one starts afresh.
        s.undo.closeStep();
        runKeyCommand<ItemListScreen>(itemListKeys, screen, key);
        s.undo.closeStep();
        if (screen.leaving) break;
    }
    // The list has cleared the screen the map was on, so the whole map is drawn again.
    redrawAll(m, s);
}

}  // namespace mason
