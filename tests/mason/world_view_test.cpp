// The world is held twice, as the model that is saved and as the tables fief
// draws from. Each edit, its undo and its redo must leave the two equal:
// were one of them written alone, the map would show (or a save would write)
// something else than the other holds.
#include "mason/world_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fief/world.h"
#include "mason_fixture.h"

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

}  // namespace
