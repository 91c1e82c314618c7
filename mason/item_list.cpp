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
#include "platform/keys.h"

namespace mason {

namespace {

namespace keys = platform::keys;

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
    const int first = firstItem + (chosen - firstItem) / pageItems * pageItems;
    for (int i = 0; i < pageItems && first + i <= lastItem; ++i) {
        const int item = first + i, column = i / columnItems, row = firstRow + 2 * (i % columnItems);
        const int left = column * columnWidth * 8 + 4, top = (row - 1) * 8;
        m.pasteBlock(int16_t(left), int16_t(top), s.view.tileImages, fief::tileStart(s.world.items[item]),
                     platform::pastePset);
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

}  // namespace

ItemUses itemUses(const MasonState& s) {
    ItemUses uses;
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y)
            if (const Cell c = cellAt(s, x, y); (c[0] == fief::pickup || c[0] == fief::lock) && c[2] >= 0 && c[2] < 256)
                uses.map.set(size_t(c[2]));
    for (const fief_source::Bytes& script : s.world.scripts)
        for (size_t p = 0; p < script.size();) {
            const uint8_t code = script[p];
            const fief::ScriptOpInfo& op = fief::scriptOps[code];
            const bool namesItem = code == fief::ifHasItem || code == fief::ifItemEquals || code == fief::addToItem ||
                                   code == fief::setItem;
            if (namesItem && p + 1 < script.size()) uses.scripts.set(script[p + 1]);
            p += 1 + (op.name.empty() ? 0 : size_t(op.operands));
        }
    return uses;
}

void editItems(platform::Machine& m, MasonState& s) {
    const ItemUses uses = itemUses(s);
    int chosen = firstItem;
    for (;;) {
        drawList(m, s, uses, chosen);
        const platform::KeyString key = waitKey(m, s);
        const int scan = keys::scanCodeOf(key);
        s.undo.closeStep();
        if (key == keys::characterKey(keys::escape)) break;
        if (scan == keys::cursorUp) --chosen;
        if (scan == keys::cursorDown) ++chosen;
        if (scan == keys::cursorLeft) chosen -= columnItems;
        if (scan == keys::cursorRight) chosen += columnItems;
        if (scan == keys::pageUp) chosen -= pageItems;
        if (scan == keys::pageDown) chosen += pageItems;
        chosen = std::clamp(chosen, firstItem, lastItem);
        if (key == keys::characterKey(keys::enter) || key == "t" || key == "T")
            if (const std::optional<int> tile = pickTile(m, s, s.world.items[chosen])) changeItemTile(s, chosen, *tile);
        if (key == "u" || key == "U" || key == keys::characterKey(keys::ctrl('Z'))) undoStep(s);
        if (key == "y" || key == "Y" || key == keys::characterKey(keys::ctrl('Y'))) redoStep(s);
        s.undo.closeStep();
    }
    redrawAll(m, s);
}

}  // namespace mason
