// The painter's operations on a tile, and tile and colour changes in the one
// undo history beside the map's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fief/world.h"
#include "mason/mason_fixture.h"
#include "mason/paint/tile_ops.h"
#include "mason/world_folder.h"

namespace {

using mason::TilePixels;
using mason_testing::at;
using mason_testing::corner;
using mason_testing::legend;
using mason_testing::stateWith;

// A tile drawn as ten rows of ten digits (each digit a colour).
TilePixels tileOf(const std::vector<std::string>& rows) {
    TilePixels t{};
    // Row first, then column, with no bounds check: a drawing short of tileSide rows or digits
    // would be read past its end. A digit is its own colour, so '7' - '0' gives 7 and a drawing
    // can hold colours 0 to 9.
    for (int y = 0; y < mason::tileSide; ++y)
        for (int x = 0; x < mason::tileSide; ++x) mason::pixelAt(t, x, y) = uint8_t(rows[y][x] - '0');
    return t;
}

// An L of colour 1 in the top-left corner, a 2 at the right end of row 0.
const std::vector<std::string> shape = {
    "1000000002", "1000000000", "1100000000", "0000000000", "0000000000",
    "0000000000", "0000000000", "0000000000", "0000000000", "0000000003",
};

TEST(TileOperations, FlipsAndTurns) {
    struct Case {
        const char* name;
        TilePixels (*op)(const TilePixels&);
        std::vector<std::string> expected;
    };
    // The marks differ from corner to corner, so a mixed-up operation cannot pass as another. The
    // quarter turn moves (x, y) to (9 - y, x): the 2 goes from (9, 0) to (9, 9), the 3 from (9, 9)
    // to (0, 9), the foot of the L from (1, 2) to (7, 1).
    const Case cases[] = {
        {"across",
         mason::flippedAcross,
         {"2000000001", "0000000001", "0000000011", "0000000000", "0000000000", "0000000000", "0000000000",
          "0000000000", "0000000000", "3000000000"}},
        {"down",
         mason::flippedDown,
         {"0000000003", "0000000000", "0000000000", "0000000000", "0000000000", "0000000000", "0000000000",
          "1100000000", "1000000000", "1000000002"}},
        {"a quarter turn clockwise",
         mason::rotatedQuarter,
         {"0000000111", "0000000100", "0000000000", "0000000000", "0000000000", "0000000000", "0000000000",
          "0000000000", "0000000000", "3000000002"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.op(tileOf(shape)), tileOf(c.expected)) << c.name;
}

TEST(TileOperations, FourTurnsAndTwoFlipsAreTheTileAgain) {
    TilePixels t = tileOf(shape);
    for (int i = 0; i < 4; ++i) t = mason::rotatedQuarter(t);
    EXPECT_EQ(t, tileOf(shape));
    EXPECT_EQ(mason::flippedAcross(mason::flippedAcross(tileOf(shape))), tileOf(shape));
    // Two turns are both flips.
    EXPECT_EQ(mason::rotatedQuarter(mason::rotatedQuarter(tileOf(shape))),
              mason::flippedDown(mason::flippedAcross(tileOf(shape))));
}

TEST(TileOperations, FillStaysWithinItsColoursFourWayArea) {
    // A ring of 1 around a room of 0; 0 also outside, touching the room only
    // at a corner (which a four-way fill does not cross).
    const std::vector<std::string> room = {
        "0000000000", "0111110000", "0100010000", "0100010000", "0111101000",
        "0000010000", "0000000000", "0000000000", "0000000000", "0000000000",
    };
    struct Case {
        const char* name;
        int x, y, colour;
        std::vector<std::string> expected;
    };
    // The lone 0 at (5, 4) meets the room only diagonally at (4, 3) and has a 1 on each of its
    // four sides, so neither the fill from inside nor the one from outside reaches it. Likewise
    // the 1s at (6, 4) and (5, 5) keep their colour when the ring becomes 5.
    const Case cases[] = {
        {"inside the room",
         2,
         2,
         7,
         {"0000000000", "0111110000", "0177710000", "0177710000", "0111101000", "0000010000", "0000000000",
          "0000000000", "0000000000", "0000000000"}},
        {"the ring itself",
         1,
         1,
         5,
         {"0000000000", "0555550000", "0500050000", "0500050000", "0555501000", "0000010000", "0000000000",
          "0000000000", "0000000000", "0000000000"}},
        {"the same colour: nothing", 2, 2, 0, room},
        {"from a corner pixel, outside",
         9,
         9,
         4,
         {"4444444444", "4111114444", "4100014444", "4100014444", "4111101444", "4444414444", "4444444444",
          "4444444444", "4444444444", "4444444444"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mason::filledFrom(tileOf(room), c.x, c.y, uint8_t(c.colour)), tileOf(c.expected)) << c.name;
}

TEST(PainterHistory, TileColourAndCellChangesUndoInOneHistory) {
    auto s = stateWith({".."});
    const TilePixels before = mason::tilePixels(*s, 1);
    TilePixels painted = before;
    mason::pixelAt(painted, 3, 4) = 9;
    at(*s, 0, 0);
    s->pens[0] = legend.at('#');
    mason::plot(*s);
    mason::changeTile(*s, 1, painted);
    // The palette holds 256 reds, then 256 greens, then 256 blues: colour 9 is at 9, 265 and 521,
    // each 32 in the fixture.
    mason::changeColour(*s, 9, 63, 0, 10);
    mason::changeItemTile(*s, 3, 7);
    EXPECT_FALSE(mason::unchanged(*s)) << "only the map was compared";

    // The tile is what fief's drawing reads, and the cells showing tile 1 are redrawn.
    const auto* image = reinterpret_cast<const uint8_t*>(&s->view.tileImages[fief::tileStart(1)]);
    // The pixels start 4 bytes into the image, ten to a row, so (3, 4) is byte 4 + 40 + 3 = 47.
    EXPECT_EQ(image[4 + 4 * 10 + 3], 9);
    // The plot made (0, 0) a wall of tile 2; (1, 0) is still floor of tile 1, so it has to be
    // redrawn for the tile's sake.
    EXPECT_TRUE(s->changedCells.test(mason::cellIndex(1, 0)));
    EXPECT_EQ(s->view.worldPalette[9 + 256], 0);
    EXPECT_TRUE(s->changedColours.test(9));

    mason::undoStep(*s);  // the item
    EXPECT_EQ(s->view.itemTable[3], 0);
    mason::undoStep(*s);  // the colour
    EXPECT_EQ(s->world.palette[9], 32);
    EXPECT_EQ(s->view.worldPalette[9 + 512], 32);
    // Undoing the colour leaves the older tile change in place.
    EXPECT_EQ(mason::tilePixels(*s, 1), painted);
    mason::undoStep(*s);  // the tile
    EXPECT_EQ(mason::tilePixels(*s, 1), before);
    // Read through the pointer taken before the undo, so the image must be restored where it lies.
    // Index 43 is the same pixel, 4 * 10 + 3, without the 4 leading bytes.
    EXPECT_EQ(image[4 + 4 * 10 + 3], before[43]);
    EXPECT_EQ(corner(*s, 1, 1)[0], "#");
    mason::undoStep(*s);  // the plot
    EXPECT_EQ(corner(*s, 1, 1)[0], ".");
    EXPECT_TRUE(mason::unchanged(*s));

    // Redo runs oldest first: plot, tile, colour, item.
    for (int i = 0; i < 4; ++i) mason::redoStep(*s);
    EXPECT_EQ(mason::tilePixels(*s, 1), painted);
    EXPECT_EQ(s->world.palette[9], 63);
    EXPECT_EQ(s->world.items[3], 7);
    EXPECT_EQ(corner(*s, 1, 1)[0], "#");
}

TEST(PainterHistory, StrokesOnOneTileInOneStepUndoTogether) {
    auto s = stateWith({});
    const TilePixels before = mason::tilePixels(*s, 2);
    TilePixels t = before;
    for (int x = 0; x < 3; ++x) {
        mason::pixelAt(t, x, 0) = 5;
        // Each call passes the whole tile with the pixels so far, and no step is closed in
        // between, so the three calls join into one.
        mason::changeTile(*s, 2, t);
    }
    mason::changeTile(*s, 3, t);  // another tile: a step of its own
    s->undo.closeStep();
    mason::undoStep(*s);
    // `before` was read from tile 2; it serves for tile 3 because both start out alike in the
    // fixture.
    EXPECT_EQ(mason::tilePixels(*s, 3), before);
    EXPECT_EQ(mason::tilePixels(*s, 2), t);
    mason::undoStep(*s);
    EXPECT_EQ(mason::tilePixels(*s, 2), before);
    // Two steps in all. Had each pixel been a step, two undos would have left pixels 0 and 1
    // painted and more to undo.
    EXPECT_FALSE(s->undo.canUndo());
}

}  // namespace
