// The world is held twice, as the model that is saved and as the tables fief
// draws from. Each edit, its undo and its redo must leave the two equal:
// were one of them written alone, the map would show (or a save would write)
// something else than the other holds.
#include "mason/world_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "fief/world.h"
#include "mason/status_bar.h"
#include "mason_fixture.h"
#include "support/test_host.h"

namespace {

using namespace mason_testing;
using mason::MasonState;

// Where the view and the world part, or empty when they agree. The view's
// start cell holds the player, carrying the world's start cell.
std::string whereTheyDiffer(const MasonState& s) {
    for (int y = -1; y <= mason::rows; ++y)
        for (int x = -1; x <= mason::columns; ++x) {
            const bool start = x == mason::startX && y == mason::startY;
            const Cell shown = start ? s.view.actorCarried[0] : fief_source::cellAt(s.view.worldMap, x, y);
            if (shown != fief_source::cellAt(s.world.map, x, y))
                return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    if (fief_source::cellAt(s.view.worldMap, mason::startX, mason::startY)[0] != fief::actor)
        return "the player is not on its start cell";
    for (int i = 0; i < int(s.world.palette.size()); ++i)
        if (s.view.worldPalette[i] != s.world.palette[i]) return "palette word " + std::to_string(i);
    for (int i = 0; i < int(s.world.items.size()); ++i)
        if (s.view.itemTable[i] != s.world.items[i]) return "item " + std::to_string(i);
    // A tile image is its two header words, then its pixels.
    const auto* tiles = reinterpret_cast<const uint8_t*>(s.view.tileImages.data());
    for (int n = 0; n < fief::tileCount; ++n)
        for (int p = 0; p < fief::pixelsPerTile; ++p)
            if (tiles[fief::tileStart(n) * 2 + 4 + size_t(p)] !=
                s.world.tilePixels[size_t(n * fief::pixelsPerTile + p)])
                return "tile " + std::to_string(n);
    return {};
}

mason::TilePixels withPixel(const MasonState& s, int tile, int pixel, uint8_t colour) {
    mason::TilePixels t = mason::tilePixels(s, tile);
    t[size_t(pixel)] = colour;
    return t;
}

void blockCommand(MasonState& s, void (*command)(MasonState&)) {
    at(s, 0, 0);
    mason::markCorner(s);
    at(s, 2, 1);
    command(s);
}

struct Edit {
    const char* name;
    std::function<void(MasonState&)> run;
};

TEST(WorldView, StaysEqualToTheWorldThroughEditUndoAndRedo) {
    const Edit edits[] = {
        {"plot a cell",
         [](MasonState& s) {
             at(s, 4, 1);
             s.pens[0] = wallCell;
             mason::plot(s);
         }},
        {"plot on the player's start cell",
         [](MasonState& s) {
             at(s, mason::startX, mason::startY);
             s.pens[0] = legend.at('~');
             mason::plot(s);
         }},
        {"the cell form's Enter",
         [](MasonState& s) {
             mason::changeCell(s, 3, 0, legend.at('A'));
             s.undo.closeStep();
         }},
        {"fill an area",
         [](MasonState& s) {
             s.pens[0] = legend.at('~');
             mason::fill(s);
         }},
        {"cut a block", [](MasonState& s) { blockCommand(s, mason::cutBlock); }},
        {"copy a block and paste it",
         [](MasonState& s) {
             blockCommand(s, mason::copyBlock);
             at(s, 10, 5);
             mason::pasteBlock(s);
         }},
        {"paint a tile's pixel", [](MasonState& s) { mason::changeTile(s, 1, withPixel(s, 1, 37, 9)); }},
        {"clear a tile", [](MasonState& s) { mason::changeTile(s, 2, mason::TilePixels{}); }},
        {"a colour", [](MasonState& s) { mason::changeColour(s, 5, 1, 2, 3); }},
        {"a cycling colour", [](MasonState& s) { mason::changeColour(s, 250, 63, 0, 40); }},
        {"an item's tile", [](MasonState& s) { mason::changeItemTile(s, 7, 9); }},
    };
    for (const Edit& e : edits) {
        auto s = stateWith({"#.,..", ".*~A.", "....."});
        for (int p = 0; p < fief::pixelsPerTile; ++p) s->world.tilePixels[size_t(2 * fief::pixelsPerTile + p)] = 4;
        mason::setUpView(*s);
        ASSERT_EQ(whereTheyDiffer(*s), "") << "set up";
        const fief_source::WorldModel before = s->world;
        e.run(*s);
        const fief_source::WorldModel after = s->world;
        if (after == before) {
            ADD_FAILURE() << e.name << ": the edit changes nothing";
            continue;
        }
        EXPECT_EQ(whereTheyDiffer(*s), "") << e.name;
        mason::undoStep(*s);
        EXPECT_EQ(s->world, before) << e.name << ", undone";
        EXPECT_EQ(whereTheyDiffer(*s), "") << e.name << ", undone";
        mason::redoStep(*s);
        EXPECT_EQ(s->world, after) << e.name << ", redone";
        EXPECT_EQ(whereTheyDiffer(*s), "") << e.name << ", redone";
    }
}

// The colours of the text in text rows `row` and `row + 1` (counted from 1,
// as the status bar's row is): every pixel's there but the text's paper,
// colour 0, and the tiles' colour.
std::set<int> inkOnRows(const platform::Machine& m, int row, int tileColour) {
    std::set<int> found;
    for (int y = (row - 1) * 8; y < (row + 1) * 8; ++y)
        for (int x = 0; x < platform::screenWidth; ++x)
            if (const int c = m.readPoint(x, y); c != 0 && c != tileColour) found.insert(c);
    return found;
}

// The cursor and the status bar's text are drawn in the palette's brightest
// and darkest colours that do not cycle. A colour edited so that others are
// the brightest and the darkest now (the brightest made black), and its
// undo, move them there at once; an edit that leaves the choice as it was
// draws nothing more than the colour.
TEST(WorldView, TheCursorAndTheBarTakeTheBrightestAndDarkestColoursAsEdited) {
    testing_support::TestHost host;
    platform::Machine m(host, "MASON   ");
    m.setScreenMode(platform::graphicsMode);
    auto s = stateWith({"."});
    for (int c = 0; c < 3; ++c) {  // 1 white, 2 black, 4 light grey; the rest and every tile's colour 3 grey
        s->world.palette[1 + 256 * c] = 63;
        s->world.palette[2 + 256 * c] = 0;
        s->world.palette[4 + 256 * c] = 48;
    }
    s->world.tilePixels.fill(3);
    mason::setUpView(*s);
    at(*s, 5, 12);  // the bar at the top
    mason::moveStatusBar(*s);
    mason::redrawAll(m, *s);
    const int barRow = s->barRow;
    ASSERT_GT(barRow, 0);
    const auto expectDrawnIn = [&](int bright, int dark, const char* when) {
        EXPECT_EQ(m.readPoint(50, 120), bright) << when << ": the cursor's outer ring";
        EXPECT_EQ(m.readPoint(51, 121), dark) << when << ": the cursor's inner ring";
        EXPECT_EQ(inkOnRows(m, barRow, 3), std::set<int>{bright}) << when << ": the bar's text";
    };
    expectDrawnIn(1, 2, "opened");

    mason::changeColour(*s, 5, 10, 10, 10);
    s->undo.closeStep();
    EXPECT_TRUE(s->changedCells.none()) << "a colour neither brightest nor darkest";
    EXPECT_FALSE(s->barDrawnOver) << "a colour neither brightest nor darkest";

    mason::changeColour(*s, 1, 0, 0, 0);
    s->undo.closeStep();
    mason::redrawChanged(m, *s);
    expectDrawnIn(4, 1, "white made black");  // the first of the two blacks

    mason::undoStep(*s);
    mason::redrawChanged(m, *s);
    expectDrawnIn(1, 2, "undone");
}

}  // namespace
