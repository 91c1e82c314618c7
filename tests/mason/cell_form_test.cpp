// The cell form driven by its keys: values checked as they are typed, the
// kind chosen by name, Enter keeping the cell as one undo step, Escape
// dropping the edit.
#include "mason/cell_form.h"

#include <gtest/gtest.h>

#include "mason/map_view.h"
#include "mason_fixture.h"
#include "platform/keys.h"
#include "support/screen_cells.h"
#include "support/test_host.h"

namespace {

using namespace mason_testing;
namespace keys = platform::keys;

const platform::KeyString up = keys::extendedKey(keys::cursorUp), down = keys::extendedKey(keys::cursorDown),
                          left = keys::extendedKey(keys::cursorLeft), right = keys::extendedKey(keys::cursorRight),
                          enter = keys::characterKey(keys::enter), escape = keys::characterKey(keys::escape),
                          backspace = keys::characterKey(keys::backspace);

// The cell under the cursor before the form opens, the keys typed into it and the cell expected
// afterwards. A Cell lists its kind, its tile and two arguments; for a portal these are the column
// and the row it leads to.
struct FormCase {
    const char* name;
    Cell before;
    std::vector<platform::KeyString> keys;
    // Where this equals `before`, the case also expects no undo step.
    Cell after;
};

TEST(CellForm, ChecksValuesAsTheyAreTyped) {
    const Cell portalCell{fief::portal, 9, 2, 16};
    // The form opens on the kind; one Down reaches the tile, two the first argument, and Up wraps
    // round to the last. Digits append to the value there, and one that would break the field's
    // range is ignored: tile 1 takes 2 and 5 to become 125, then refuses 6. The portal's row 16
    // refuses 9 (169), loses its 6 to Backspace, then takes 9 to give 19. In the picker one row
    // down adds 16 tiles, so tile 1 goes to 2, then 18; the first Enter picks the tile, the second
    // keeps the cell.
    const FormCase cases[] = {
        {"the tile typed digit by digit", floorCell, {down, backspace, "2", "5", "5", enter}, {fief::floor, 255, 0, 0}},
        {"a tile beyond 255 is refused at the digit that would make it",
         floorCell,
         {down, "2", "5", "6", enter},
         {fief::floor, 125, 0, 0}},
        {"the kind by name, to the next and back",
         floorCell,
         {right, right, right, left, enter},
         {fief::conveyor, 1, 0, 0}},
        {"no kind beyond actor", {fief::actor, 6, 1, 1}, {right, enter}, {fief::actor, 6, 1, 1}},
        {"a portal's column: 35 lies between the playfield and 100",
         portalCell,
         {down, down, backspace, "3", "5", enter},
         {fief::portal, 9, 3, 16}},
        {"a portal's exit above 100",
         portalCell,
         {down, down, backspace, "1", "0", "1", enter},
         {fief::portal, 9, 101, 16}},
        {"a portal's column steps over the gap",
         {fief::portal, 9, 31, 16},
         {down, down, right, enter},
         {fief::portal, 9, 100, 16}},
        {"a portal's row stays on the playfield",
         portalCell,
         {up, "9", backspace, "9", enter},
         {fief::portal, 9, 2, 19}},
        {"a conveyor's push may be negative",
         {fief::conveyor, 7, 0, 0},
         {down, down, "3", "-", enter},
         {fief::conveyor, 7, -3, 0}},
        {"a pushable's forbidden directions are four bits",
         {fief::pushable, 14, 0, 1},
         {down, down, "1", "6", enter},
         {fief::pushable, 14, 1, 1}},
        {"a new kind drops the arguments it cannot take",
         {fief::pickup, 20, 50, 1},
         {right, enter},
         {fief::portal, 20, 0, 1}},
        {"the tile from the picker: one right and one row down",
         floorCell,
         {"t", right, down, enter, enter},
         {fief::floor, 18, 0, 0}},
        {"the picker stops at the sheet's edges",
         floorCell,
         {"t", up, left, left, enter, enter},
         {fief::floor, 0, 0, 0}},
        {"Escape in the picker keeps the tile", floorCell, {"t", right, escape, enter}, floorCell},
        {"Escape drops every change", floorCell, {right, down, "5", escape}, floorCell},
    };
    for (const FormCase& c : cases) {
        // A fresh state for each case, since the undo steps are counted from none.
        auto s = stateWith({});
        // Put straight into the map, so the starting cell leaves no undo step of its own.
        fief_source::setCell(s->world.map, 4, 4, c.before);
        at(*s, 4, 4);
        testing_support::TestHost host;
        platform::Machine m{host, "MASON   "};
        m.setScreenMode(platform::graphicsMode);
        // The keys are all queued beforehand because the call below returns only when the form
        // closes; each list therefore ends with the Enter or Escape that closes it.
        host.keys.assign(c.keys.begin(), c.keys.end());
        mason::runCellForm(m, *s);
        EXPECT_EQ(mason::cellAt(*s, 4, 4), c.after) << c.name;
        // Enter on an unchanged cell must add no step either, as when Right finds no kind beyond
        // actor.
        EXPECT_EQ(s->undo.undoSteps(), c.after == c.before ? 0u : 1u) << c.name;
        EXPECT_TRUE(host.keys.empty()) << c.name << ": the form closed before its last key";
    }
}

// Below a cursor in the map's top half the form takes the screen's last rows,
// the status bar's among them: no row of the bar shows under the form.
TEST(CellForm, CoversTheStatusBarBelowIt) {
    auto s = stateWith({});
    s->brightColour = 15;  // the fixture's one grey would choose colour 0, unseen on the picture
    at(*s, 4, 4);
    testing_support::TestHost host;
    host.idleAllowed = 0;
    platform::Machine m{host, "MASON   "};
    m.setScreenMode(platform::graphicsMode);
    // Draws the status bar first, so that there is something for the form to cover.
    mason::redrawAll(m, *s);
    // With no key queued and no idling allowed, the form's first wait for a key ends the run by
    // throwing, which leaves its opening picture to be read.
    EXPECT_THROW(mason::runCellForm(m, *s), platform::RunEnd);  // the form as it first shows
    // Text rows count from 1, so platform::textRows is the last one; the 35 cells read match the
    // length of the strings below, trailing spaces included.
    const auto row = [&](int r) { return testing_support::screenCells(m.picture().data(), r, 1, 35); };
    EXPECT_EQ(row(platform::textRows - 8), "Cell (4, 4)                        ");
    EXPECT_EQ(row(platform::textRows - 1), "Up Dn field  Lt Rt change  T tiles ");
    EXPECT_EQ(row(platform::textRows), "Enter keep  Esc drop  digits - Bksp");
}

}  // namespace
