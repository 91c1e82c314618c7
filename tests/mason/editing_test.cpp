// Fill, blocks, undo and redo on small maps: each case a map, the commands and
// the map they must leave.
#include "mason/editing.h"

#include <gtest/gtest.h>

#include <functional>

#include "mason_fixture.h"

namespace {

using namespace mason_testing;
using mason::MasonState;

// Runs the editing commands on a MasonState built by stateWith and compares a corner of the map,
// read back as characters, with the rows expected. The commands work on the state alone: at places
// the cursor, pens[0] holds the value fill and plot write, markCorner sets a block's corner, and
// the undo history records the changes. Order therefore matters: cursor and pen are set before the
// command that reads them.
struct FillCase {
    const char* name;
    std::vector<std::string> before;
    int x, y;
    char pen;
    std::vector<std::string> after;
};

TEST(Fill, TakesTheFourWayAreaOfEqualCells) {
    const FillCase cases[] = {
        {"an area closed by walls; the diagonal gap does not join",
         {"..#..", "..#..", "###..", "...#."},
         0,
         0,
         '~',
         {"~~#..", "~~#..", "###..", "...#."}},
        {"equal kind, other tile: not the same cell",
         {"..,,.", ".....", "....."},
         0,
         0,
         '#',
         {"##,,#", "#####", "#####"}},
        {"every value counts: a pickup area ends at plain floor",
         {"**.", "*..", "..."},
         1,
         0,
         '~',
         {"~~.", "~..", "..."}},
        {"started on the other cells", {"..,,.", "..,..", "....."}, 2, 1, '#', {"..##.", "..#..", "....."}},
    };
    for (const FillCase& c : cases) {
        auto s = stateWith(c.before);
        at(*s, c.x, c.y);
        s->pens[0] = legend.at(c.pen);
        mason::fill(*s);
        EXPECT_EQ(corner(*s, int(c.after[0].size()), int(c.after.size())), c.after) << c.name;
    }
}

TEST(Fill, CoversThePlayfieldAndNotTheRing) {
    auto s = stateWith({});
    s->pens[0] = legend.at('~');
    mason::fill(*s);
    for (int x = 0; x < mason::columns; ++x)
        for (int y = 0; y < mason::rows; ++y) ASSERT_EQ(mason::cellAt(*s, x, y), legend.at('~'));
    for (int x = -1; x <= mason::columns; ++x) {
        EXPECT_EQ(mason::cellAt(*s, x, -1), wallCell);
        EXPECT_EQ(mason::cellAt(*s, x, mason::rows), wallCell);
    }
    EXPECT_EQ(s->changedCells.count(), size_t(mason::playfieldCells));
}

TEST(Fill, WithThePenOfTheCellChangesNothingAndLeavesNoStep) {
    auto s = stateWith({"#."});
    // The cursor stands on plain floor and stateWith gives every pen that same value, so pen and
    // cell are equal. A step recorded here would make a later undo appear to do nothing.
    mason::fill(*s);
    EXPECT_FALSE(s->undo.canUndo());
    EXPECT_TRUE(s->changedCells.none());
}

// A block marked from (x1, y1) to (x2, y2), then a command.
void onBlock(MasonState& s, int x1, int y1, int x2, int y2, void (*command)(MasonState&)) {
    at(s, x1, y1);
    mason::markCorner(s);
    // Only the first corner is marked; the cursor stands in for the second, so the command works
    // on the block from the mark to here.
    at(s, x2, y2);
    command(s);
}

TEST(Blocks, CopyPasteCutAndDelete) {
    struct Case {
        const char* name;
        std::function<void(MasonState&)> commands;
        std::vector<std::string> after;
    };
    const std::vector<std::string> before = {"#~..", "*A..", "....", "...."};
    const Case cases[] = {
        {"copied corner to corner, pasted at the cursor",
         [](MasonState& s) {
             onBlock(s, 1, 1, 0, 0, mason::copyBlock);  // corners in either order
             // The cursor takes the block's top-left cell, whichever corner was marked first: '#'
             // from (0, 0) lands on (2, 2) and 'A' from (1, 1) on (3, 3).
             at(s, 2, 2);
             mason::pasteBlock(s);
         },
         {"#~..", "*A..", "..#~", "..*A"}},
        {"cut leaves floor; pasted twice",
         [](MasonState& s) {
             onBlock(s, 0, 0, 1, 0, mason::cutBlock);
             at(s, 2, 3);
             mason::pasteBlock(s);
             at(s, 0, 2);
             mason::pasteBlock(s);
         },
         {"....", "*A..", "#~..", "..#~"}},
        {"deleted: floor, and nothing copied",
         [](MasonState& s) {
             onBlock(s, 0, 1, 1, 1, mason::deleteBlock);
             // The cursor is still at (1, 1). Had the delete copied its cells, '*' and 'A' would
             // now land on (1, 1) and (2, 1).
             mason::pasteBlock(s);
         },
         {"#~..", "....", "....", "...."}},
    };
    for (const Case& c : cases) {
        auto s = stateWith(before);
        c.commands(*s);
        EXPECT_EQ(corner(*s, 4, 4), c.after) << c.name;
        EXPECT_TRUE(mason::shownBlock(*s).empty()) << c.name << ": the block stays marked";
    }
}

TEST(Blocks, PasteIsCutOffAtThePlayfieldsEdges) {
    auto s = stateWith({"#~", "*A"});
    onBlock(*s, 0, 0, 1, 1, mason::copyBlock);
    at(*s, mason::columns - 1, mason::rows - 1);
    // Only the block's top-left '#' falls on the playfield. '~' would land on the ring to the
    // right and '*' on the ring below, both of which must stay wall.
    mason::pasteBlock(*s);
    EXPECT_EQ(mason::cellAt(*s, mason::columns - 1, mason::rows - 1), wallCell);
    EXPECT_EQ(mason::cellAt(*s, mason::columns, mason::rows - 1), wallCell);  // the ring as it was
    EXPECT_EQ(mason::cellAt(*s, mason::columns - 1, mason::rows), wallCell);
    EXPECT_EQ(s->changedCells.count(), 1u);  // nothing beyond the edge was marked for drawing
}

TEST(Blocks, TheBlockShownFollowsTheCursorUntilTheSecondCorner) {
    auto s = stateWith({});
    at(*s, 5, 4);
    mason::markCorner(*s);
    at(*s, 2, 6);
    // The mark at (5, 4) and the cursor at (2, 6) come back sorted, so left is 2 and right is 5
    // although the block was drawn leftwards.
    mason::Block b = mason::shownBlock(*s);
    EXPECT_EQ((std::array{b.left, b.top, b.right, b.bottom}), (std::array{2, 4, 5, 6}));
    mason::markCorner(*s);
    at(*s, 9, 9);
    b = mason::shownBlock(*s);
    EXPECT_EQ((std::array{b.left, b.top, b.right, b.bottom}), (std::array{2, 4, 5, 6}));
    mason::markCorner(*s);  // a third press starts again
    EXPECT_EQ(mason::shownBlock(*s).width(), 1);
}

TEST(UndoRedo, EachCommandIsOneStep) {
    struct Case {
        const char* name;
        std::function<void(MasonState&)> commands;
        std::vector<std::string> after;
    };
    auto plotAt = [](MasonState& s, int x, int y, char pen) {
        at(s, x, y);
        s.pens[0] = legend.at(pen);
        mason::plot(s);
    };
    const Case cases[] = {
        {"two plots, one undone",
         [&](MasonState& s) {
             plotAt(s, 0, 0, '#');
             plotAt(s, 1, 0, '~');
             mason::undoStep(s);
         },
         {"#..", "...", "..."}},
        {"a fill undone whole, then done again",
         [&](MasonState& s) {
             plotAt(s, 1, 0, '#');
             plotAt(s, 1, 1, '#');
             plotAt(s, 0, 1, '#');
             at(s, 0, 0);
             s.pens[0] = legend.at('~');
             // The walls at (1, 0) and (0, 1) close (0, 0) off, so this fill changes one cell, and
             // undoing it must leave the three plots before it alone.
             mason::fill(s);
             mason::undoStep(s);
             mason::redoStep(s);
         },
         {"~#.", "##.", "..."}},
        {"a draw-mode stroke is one step",
         [&](MasonState& s) {
             plotAt(s, 2, 2, '*');
             s.drawMode = true;
             plotAt(s, 0, 0, '#');
             plotAt(s, 1, 0, '#');
             // Undo has to give this cell back as floor, its value before the stroke, and not as
             // the '#' it held in between.
             plotAt(s, 0, 0, '~');  // the same cell twice in a stroke
             // Draw mode keeps one step open over all its plots. It is closed here so that the
             // undo takes back the stroke and stops before the '*' plotted earlier.
             s.undo.closeStep();
             s.drawMode = false;
             mason::undoStep(s);
         },
         {"...", "...", "..*"}},
        {"a paste undone, a cut redone",
         [&](MasonState& s) {
             plotAt(s, 0, 0, '#');
             onBlock(s, 0, 0, 0, 0, mason::cutBlock);
             at(s, 2, 2);
             mason::pasteBlock(s);
             // The first undo removes '#' from (2, 2), the second brings back the '#' cut from (0,
             // 0), and the redo cuts it again, leaving bare floor.
             mason::undoStep(s);
             mason::undoStep(s);
             mason::redoStep(s);
         },
         {"...", "...", "..."}},
        {"a new change drops what could be redone",
         [&](MasonState& s) {
             plotAt(s, 0, 0, '#');
             mason::undoStep(s);
             plotAt(s, 1, 0, '~');
             mason::redoStep(s);
         },
         {".~.", "...", "..."}},
        {"undo beyond the first step and redo beyond the last do nothing",
         [&](MasonState& s) {
             mason::undoStep(s);
             plotAt(s, 0, 0, '#');
             mason::undoStep(s);
             mason::undoStep(s);
             mason::redoStep(s);
             mason::redoStep(s);
         },
         {"#..", "...", "..."}},
    };
    for (const Case& c : cases) {
        auto s = stateWith({});
        c.commands(*s);
        EXPECT_EQ(corner(*s, 3, 3), c.after) << c.name;
    }
}

TEST(UndoRedo, KeepsAtLeast256StepsOfWholePlayfields) {
    auto s = stateWith({});
    const char pens[] = {'#', '~'};
    constexpr int steps = 300;
    for (int i = 0; i < steps; ++i) {
        // The pens alternate because a fill with the value already there records no step.
        s->pens[0] = legend.at(pens[i % 2]);
        mason::fill(*s);  // every cell changes at every step
    }
    int undone = 0;
    while (s->undo.canUndo()) {
        mason::undoStep(*s);
        ++undone;
    }
    EXPECT_GE(undone, 256);
    // What is left after undoing every step kept is the map after the steps that were dropped.
    const char expected = undone == steps ? '.' : pens[(steps - undone - 1) % 2];
    // With 256 of the 300 steps kept, 44 were dropped, the last of them number 43 counted from 0,
    // so '~' is expected. With all 300 kept that index would be -1, hence the separate '.'.
    EXPECT_EQ(corner(*s, 1, 1)[0][0], expected);
    for (int i = 0; i < undone; ++i) mason::redoStep(*s);
    EXPECT_EQ(corner(*s, 1, 1)[0][0], pens[(steps - 1) % 2]);
}

TEST(UndoRedo, ManySmallStepsTakeTheMapBackStepByStep) {
    auto s = stateWith({});
    constexpr int plots = 2000, undone = 256;
    std::vector<mason::MapWords> after{s->world.map};  // the map after each plot that changed it
    for (int i = 0; i < plots; ++i) {
        at(*s, (i * 7) % mason::columns, (i / 3) % mason::rows);
        s->pens[0] = legend.at("#~*A"[i % 4]);
        mason::plot(*s);
        // Plots that leave the map as it was are skipped, so that the entries here match the undo
        // steps one to one.
        if (s->world.map != after.back()) after.push_back(s->world.map);
    }
    ASSERT_GE(s->undo.undoSteps(), size_t(undone));
    for (int i = 0; i < undone; ++i) mason::undoStep(*s);
    // The last entry is the map before any undo, so the one 256 places ahead of it is the map 256
    // steps back.
    EXPECT_EQ(s->world.map, after[after.size() - 1 - undone]);
    for (int i = 0; i < undone; ++i) mason::redoStep(*s);
    EXPECT_EQ(s->world.map, after.back());
}

}  // namespace
