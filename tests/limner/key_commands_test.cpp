// The key commands of the editor on a started editor: grid and menu moves,
// component keys, page keys, the copies, replacement, storing and saving,
// the mode toggle, the animation, the blinking wait and Escape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "limner_fixture.h"

namespace {

using namespace limner_testing;
using limner::LimnerState;

// The cells are numbered 0 to 11 each way, so up from row 0 lands on 11 and right from column 11
// lands on 0.
TEST(KeyLoop, GridCursorWrapsBothWaysAndRestoresTheLines) {
    struct Case {
        KeyString key;
        int fromX, fromY, toX, toY;
    };
    const Case cases[] = {
        {up, 0, 0, 0, 11}, {down, 0, 11, 0, 0}, {left, 0, 0, 11, 0}, {right, 11, 0, 0, 0}, {right, 4, 7, 5, 7},
    };
    for (const Case& c : cases) {
        EditorFixture f;
        // The strips are painted over in the grid's colour while the editor still holds the old
        // position. Moving the cursor first would leave them on the screen.
        limner::drawGridCursor(f.m, f.s.editor, limner::gridColour);
        f.s.editor.cursorX = int16_t(c.fromX);
        f.s.editor.cursorY = int16_t(c.fromY);
        limner::drawGridCursor(f.m, f.s.editor, limner::cursorColour);
        f.pass({c.key});
        EXPECT_EQ(f.s.editor.cursorX, c.toX);
        EXPECT_EQ(f.s.editor.cursorY, c.toY);
        // A point of the new strips' far edges, and a grid line the old strips covered.
        EXPECT_EQ(f.pixel(200 + 10 * c.toX, 70), 255);
        EXPECT_EQ(f.pixel(250, 20 + 10 * c.toY), 255);
        // Checks the outer line of the row that was left: y 10 after leaving row 0 and y 130 after
        // leaving row 11. At x 250 it is clear of the column strip, which still covers x 190 to
        // 200.
        if (c.fromY != c.toY) {
            EXPECT_EQ(f.pixel(c.toX == 0 ? 250 : 195, 10 + 10 * c.fromY + (c.fromY < c.toY ? 0 : 10)), 17);
        }
    }
}

// Column 1 has no entry at row 18, column 10 none at rows 16 and 17. Moving up or down jumps the
// gap and stops at the ends. Moving sideways takes the nearest row with an entry: 16 becomes 15,
// 17 becomes 18, and 18 in column 10 becomes 19 in column 1.
TEST(KeyLoop, MenuMovesSkipTheRowsWithoutAnEntry) {
    struct Case {
        int row, column;
        const char* key;
        int toRow, toColumn, colour, slot;
    };
    const Case cases[] = {
        {2, 1, "8", 2, 1, 0, 0},       {25, 1, "2", 25, 1, 246, 36},   {17, 1, "2", 19, 1, 240, 30},
        {19, 1, "8", 17, 1, 15, 15},   {15, 10, "2", 18, 10, 247, 37}, {18, 10, "8", 15, 10, 224, 29},
        {2, 10, "8", 2, 10, 16, 16},   {25, 10, "2", 25, 10, 254, 44}, {16, 1, "4", 15, 10, 224, 29},
        {17, 1, "6", 18, 10, 247, 37}, {18, 10, "4", 19, 1, 240, 30},  {3, 1, "6", 3, 10, 32, 17},
        {25, 10, "4", 25, 1, 246, 36}, {2, 1, "2", 3, 1, 1, 1},
    };
    for (const Case& c : cases) {
        EditorFixture f;
        // Only the position is set, not the colour and slot that belong to it. A key that cannot
        // move, such as "2" on row 25, must still work them out anew.
        f.s.editor.menuRow = int16_t(c.row);
        f.s.editor.menuColumn = int16_t(c.column);
        f.pass({c.key});
        const std::string what = std::to_string(c.row) + "," + std::to_string(c.column) + " " + c.key;
        EXPECT_EQ(f.s.editor.menuRow, c.toRow) << what;
        EXPECT_EQ(f.s.editor.menuColumn, c.toColumn) << what;
        EXPECT_EQ(f.s.editor.currentColour, c.colour) << what;
        EXPECT_EQ(f.s.editor.currentSlot, c.slot) << what;
        // The cursor ">" is drawn at the new place at the next pass, and the old place is blank.
        f.pass({"k"});
        // Text cells are 8 pixels wide and high and counted from 1, so row 2 in column 1 is probed
        // at (3, 11).
        EXPECT_EQ(f.pixel(8 * (c.toColumn - 1) + 3, 8 * (c.toRow - 1) + 3), 0) << what << ": erased after the pass";
    }
}

// Components stay within 0 to 63. Steps of one do nothing at a limit. Steps of ten are cut off
// there (5 goes to 0, 58 to 63) and print the entry again even if the value stayed the same.
// Capital letters act like small ones.
TEST(KeyLoop, ComponentKeysStopAtZeroAndSixtyThreeAndOnlyTheTensAlwaysReprint) {
    struct Case {
        // A member pointer lets one table cover red, green and blue.
        int16_t limner::ColourSlot::*component;
        int16_t start;
        const char* key;
        int16_t expected;
        bool reprinted;
    };
    using limner::ColourSlot;
    const Case cases[] = {
        {&ColourSlot::red, 0, "w", 0, false},    {&ColourSlot::red, 63, "e", 63, false},
        {&ColourSlot::red, 0, "q", 0, true},     {&ColourSlot::red, 63, "R", 63, true},
        {&ColourSlot::red, 5, "Q", 0, true},     {&ColourSlot::red, 58, "r", 63, true},
        {&ColourSlot::red, 10, "W", 9, true},    {&ColourSlot::red, 10, "e", 11, true},
        {&ColourSlot::green, 0, "s", 0, false},  {&ColourSlot::green, 63, "D", 63, false},
        {&ColourSlot::green, 20, "a", 10, true}, {&ColourSlot::green, 20, "F", 30, true},
        {&ColourSlot::blue, 0, "X", 0, false},   {&ColourSlot::blue, 63, "c", 63, false},
        {&ColourSlot::blue, 3, "z", 0, true},    {&ColourSlot::blue, 60, "V", 63, true},
    };
    for (const Case& c : cases) {
        EditorFixture f;
        f.s.editor.menuRow = 3;  // palette index 1, colour slot 1
        // Must follow the change of row, as the current colour and slot are taken from it.
        limner::selectMenuEntry(f.s.editor);
        // Changes the stored slot only, not the machine's palette. That is why the palette is
        // compared only in the rows where the entry is printed again.
        f.s.colourSlots[1].*c.component = c.start;
        // Block column 2 on row 3 starts at x 8 * (2 - 1) = 8 and y 8 * (3 - 1) = 16, so this is
        // the block's top left pixel.
        f.m.plotPoint(8, 16, 99);  // a stray pixel on the entry's block, gone when the entry is printed again
        f.pass({c.key});
        const std::string what = std::string(c.key) + " from " + std::to_string(c.start);
        EXPECT_EQ(f.s.colourSlots[1].*c.component, c.expected) << what;
        EXPECT_EQ(f.pixel(8, 16), c.reprinted ? 1 : 99) << what;
        if (c.reprinted) {
            const platform::PaletteEntry e = f.m.colourTable().entry(1);
            // Red is in the lowest byte, green in the next and blue above them, the order the
            // packed colour has.
            EXPECT_EQ(e.red | e.green << 8 | e.blue << 16, limner::packedColour(f.s.colourSlots[1])) << what;
        }
        EXPECT_EQ(f.m.textState().colour, limner::textColour) << what;
    }
}

// The menu has not been moved here, so the keys act on black. Saving afterwards is part of the
// check: a component altered only in memory would then turn up in the file.
TEST(KeyLoop, ComponentKeysOnBlackChangeNothingOnTheScreenOrInTheFiles) {
    EditorFixture f;
    const Bytes palette = fileBytes("PALETTE.NEW");
    const platform::IndexedScreen before = f.m.picture();
    const platform::PaletteEntry black = f.m.colourTable().entry(0);
    f.type({"r", "f", "v", "e"});
    f.pass({saveKey});
    EXPECT_EQ(f.m.picture(), before);
    EXPECT_EQ(f.m.colourTable().entry(0).red, black.red);
    EXPECT_EQ(f.m.colourTable().entry(0).blue, black.blue);
    EXPECT_EQ(fileBytes("PALETTE.NEW"), palette);
}

// Pages run from 0 to 50. Page up at 0 and page down at 50 ask for no redraw, whereas Home and End
// ask for one even when already there. The frame is stored in all of these cases.
TEST(KeyLoop, PageKeysStoreTheFrameAndRedrawOnlyWhenThePageChangesOrIsNamed) {
    struct Case {
        int page;
        KeyString key;
        int toPage;
        bool redrawn;
    };
    const Case cases[] = {
        {0, pageUp, 0, false},     {0, home, 0, true},  {0, pageDown, 1, true}, {0, end, 50, true},
        {50, pageDown, 50, false}, {50, end, 50, true}, {50, pageUp, 49, true}, {50, home, 0, true},
    };
    for (const Case& c : cases) {
        EditorFixture f;
        f.s.editor.page = int16_t(c.page);
        // The page has to be on the screen before the pixel is plotted, because storing reads the
        // preview and would otherwise put another page's picture into this slot.
        limner::drawPage(f.m, f.s);
        f.m.plotPoint(165, 14, 7);
        f.pass({c.key});
        // These keys are a zero byte and a scan code, so the second byte tells them apart.
        const std::string what = "page " + std::to_string(c.page) + " key " + std::to_string(int(c.key[1]));
        EXPECT_EQ(f.s.editor.page, c.toPage) << what;
        // A single pass leaves the request standing where it can be read; with a full run the
        // redraw would already have been done.
        EXPECT_EQ(f.s.editor.refresh, c.redrawn ? limner::redrawPage : limner::nothingPending) << what;
        // Frame 0's preview starts at (161, 11), so (165, 14) is column 4 of row 3. It is stored
        // behind the slot's 4 leading bytes, at 4 + 3 * 12 + 4 = 44.
        EXPECT_EQ(slotByte(f.s, limner::slotIndex(c.page, 0), 4 + 3 * 12 + 4), 7) << what << ": stored";
    }
}

// The key counts frames from 1, so "1" names frame 0 and the frame is copied onto itself. The
// source is what the screen shows, which is how a pixel not yet stored gets into the slot.
TEST(KeyLoop, CopyFromFrameOneOnFrameZeroStoresItAsShownAndRedraws) {
    EditorFixture f;
    f.m.plotPoint(170, 20, 6);
    f.pass({"p", "1"});
    EXPECT_EQ(f.s.editor.refresh, limner::redrawPage);
    EXPECT_EQ(f.slotImage(0, 0), f.preview(0));
    EXPECT_EQ(slotByte(f.s, 0, 4 + 9 * 12 + 9), 6);
}

TEST(KeyLoop, CopyFromAnotherPreviewKeepsTheCurrentFramesLayout) {
    std::array<uint8_t, 144> image{};
    // The values run from 1 to 15 and never reach 0, so the copy differs everywhere from the blank
    // frame it replaces.
    for (int i = 0; i < 144; ++i) image[i] = uint8_t(i % 15 + 1);
    EditorFixture f([&] {
        testing_support::TestHost host;
        platform::Machine m{host, limner::moduleName};
        LimnerState s;
        limner::makeStarterSet(s);
        limner::writeSlotImage(s, 2, limner::continual, image);
        s.frameModes[1] = limner::triggered;
        limner::writeSlotImage(s, 1, limner::triggered, std::array<uint8_t, 144>{});
        limner::saveEditorFiles(m, s);
    });
    f.type({"+", "P", "3"});  // frame 1 (Triggered) becomes a copy of frame 2
    // A Triggered slot begins with the size words 8 and 1, for a single pixel. The real image
    // follows with its own size words, 96 bits and 12 rows, from byte 6. The copy must keep this
    // form even though its source is Continual.
    EXPECT_EQ(slotWord(f.s, 1, 0), 8);
    EXPECT_EQ(slotWord(f.s, 1, 3), 96);
    EXPECT_EQ(f.slotImage(1, 6), image);
    EXPECT_EQ(f.preview(1), image);
}

TEST(KeyLoop, CopyFromAnotherPageTakesTheSameFrame) {
    std::array<uint8_t, 144> image{};
    image.fill(12);
    EditorFixture f([&] {
        testing_support::TestHost host;
        platform::Machine m{host, limner::moduleName};
        LimnerState s;
        limner::makeStarterSet(s);
        limner::writeSlotImage(s, limner::slotIndex(7, 0), limner::continual, image);
        limner::saveEditorFiles(m, s);
    });
    // The page is typed as two digits. The frame is not asked for: the current frame number is
    // used on the other page too.
    f.pass({"m", "0", "7"});
    EXPECT_EQ(f.s.editor.refresh, limner::redrawPage);
    EXPECT_EQ(f.slotImage(0, 0), image);
}

TEST(KeyLoop, NumbersOutsideTheirRangeChangeNothing) {
    // For "m" both 00 and 50 are outside the range, although pages 0 and 50 can be shown. Previews
    // are numbered 1 to 4.
    const std::vector<std::vector<KeyString>> cases = {
        {"m", "0", "0"}, {"m", "5", "0"}, {"M", "9", "9"}, {"p", "5"},
        {"p", "0"},      {"P", "x"},      {"j", "5", "1"}, {"J", "9", "9"},
    };
    for (const auto& keys : cases) {
        EditorFixture f;
        f.s.editor.page = 3;
        limner::drawPage(f.m, f.s);
        f.m.plotPoint(162, 12, 4);  // into frame 0, not stored
        // A full copy of the state, so that the whole frame bank can be compared and not just the
        // current slot.
        const LimnerState before = f.s;
        f.pass(keys);
        const std::string what = keys[0] + keys[1];
        EXPECT_EQ(f.s.editor.page, 3) << what;
        EXPECT_EQ(f.s.editor.refresh, limner::nothingPending) << what;
        EXPECT_EQ(f.s.frameBank, before.frameBank) << what;
        // The pixel exists only on the screen. It would be lost in a redraw, so its survival shows
        // that none took place.
        EXPECT_EQ(f.pixel(162, 12), 4) << what << ": the plotted pixel stays";
    }
}

// Unlike the page keys, a jump drops whatever was plotted but not stored: the pixel at column 1 of
// row 1, byte 4 + 12 + 1, is still 0 in the slot after leaving page 0 and returning.
TEST(KeyLoop, JumpGoesToTheTypedPageWithoutStoring) {
    EditorFixture f;
    f.m.plotPoint(162, 12, 4);
    f.type({"j", "4", "2"});
    EXPECT_EQ(f.s.editor.page, 42);
    f.type({"j", "x", "y"});  // no number: page 0, its frame back to the stored image
    EXPECT_EQ(f.s.editor.page, 0);
    EXPECT_EQ(f.pixel(162, 12), 0);
    EXPECT_EQ(slotByte(f.s, 0, 4 + 12 + 1), 0);
}

// The first press only takes note of the colour and shows a label; the second does the
// replacement. No pixel changes when both colours are the same, yet the frame is still stored from
// the screen, which puts the plotted 5 at byte 4 + 2 * 12 + 2.
TEST(KeyLoop, ReplacementInTwoPressesWithEqualColoursStillStoresAndRedraws) {
    EditorFixture f;
    f.m.plotPoint(163, 13, 5);
    f.pass({"i"});
    EXPECT_EQ(f.s.editor.replacePending, 1);
    bool labelled = false;
    // Looks for a lit pixel anywhere along one line through the label, so the test does not depend
    // on its wording.
    for (int x = 168; x < 240; ++x) labelled = labelled || f.pixel(x, 163) != 0;
    EXPECT_TRUE(labelled);
    f.pass({"I"});
    EXPECT_EQ(f.s.editor.replacePending, 0);
    EXPECT_EQ(f.s.editor.refresh, limner::redrawPage);
    EXPECT_EQ(slotByte(f.s, 0, 4 + 2 * 12 + 2), 5);
    for (int x = 152; x < 240; ++x)
        for (int y = 160; y < 168; ++y) ASSERT_EQ(f.pixel(x, y), 0) << "label left at " << x << "," << y;
}

TEST(KeyLoop, ReplacementChangesOnlyTheChosenColourOfTheCurrentFrame) {
    EditorFixture f;
    f.m.plotPoint(163, 13, 5);
    // The same cell in the preview of frame 1, 20 pixels further down, where the replacement must
    // not reach.
    f.m.plotPoint(163, 33, 0);
    f.s.editor.menuRow = 7;  // colour 5
    limner::selectMenuEntry(f.s.editor);
    // The colour to replace is the one selected at the first "i", the new one that selected at
    // "I". Four moves up from row 7 end on row 3, which is colour 1.
    f.type({"i", "8", "8", "8", "8", "I"});  // 5 becomes colour 1
    std::array<uint8_t, 144> expected{};
    expected[2 * 12 + 2] = 1;
    EXPECT_EQ(f.slotImage(0, 0), expected);
    EXPECT_EQ(f.pixel(163, 33), 0);
}

// Plotting changes the screen only. Saving writes the slots as they are in memory, so a pixel is
// missing from the file until some command has stored the frame.
TEST(KeyLoop, PlottedPixelsReachTheSavedFileOnlyOnceAStoringCommandRan) {
    EditorFixture f;
    f.s.editor.menuRow = 4;  // colour 2
    limner::selectMenuEntry(f.s.editor);
    f.type({right, down, " ", saveKey});
    EXPECT_EQ(f.pixel(162, 12), 2);
    EXPECT_EQ(f.pixel(205, 25), 2);  // its zoom cell
    // The 7 bytes ahead of slot 0, the slot's 4 leading bytes, one row of 12 and one column: the
    // pixel at (1, 1) is byte 24 of the file.
    const size_t pixelInFile = 7 + 4 + 12 + 1;
    EXPECT_EQ(fileBytes("SPRITES.NEW")[pixelInFile], 0);
    // Starting and ending the animation and toggling the mode twice all leave the plotted pixel
    // unstored.
    f.type({"g", " ", "t", "t", saveKey});  // none of these stores
    EXPECT_EQ(fileBytes("SPRITES.NEW")[pixelInFile], 0);
    // Moving on to the next frame stores the one being left, so the next save includes the pixel.
    f.type({"+", saveKey});
    EXPECT_EQ(fileBytes("SPRITES.NEW")[pixelInFile], 2);
}

TEST(KeyLoop, ToggleConvertsTheLayoutSoEveryReaderSeesTheFrame) {
    EditorFixture f;
    f.type({"j", "0", "1"});
    // A diagonal with a different colour at each step, so a shifted or cut off image cannot pass
    // for the right one.
    for (int i = 0; i < 12; ++i) f.m.plotPoint(int16_t(161 + i), int16_t(11 + i), int16_t(i + 1));
    const std::array<uint8_t, 144> image = f.preview(0);
    f.type({"+", "+", "+", "+"});  // stores frame 0 of page 1 and comes back to it
    const int n = limner::slotIndex(1, 0);
    // Column 11 of row 0, which is blank in the stored image. The toggle converts what the slot
    // holds, so this pixel must not turn up in any later check.
    f.m.plotPoint(172, 11, 9);  // plotted after the store: the toggle does not store it

    f.type({"t"});
    EXPECT_EQ(f.s.frameModes[n], limner::triggered);
    EXPECT_EQ(slotWord(f.s, n, 0), 8);
    EXPECT_EQ(slotWord(f.s, n, 1), 1);
    EXPECT_EQ(slotByte(f.s, n, 4), 0);
    // The offset counts from the Continual image's place behind the 4 leading bytes. A Triggered
    // image starts 6 bytes later, behind the single pixel and the second pair of size words.
    EXPECT_EQ(f.slotImage(n, 6), image);

    f.type({"j", "0", "1"});  // the page redraw
    EXPECT_EQ(f.preview(0), image);
    f.type({saveKey});
    {
        // A separate machine and state read the saved files, which shows that mode and layout
        // still agree once both have been through the disk.
        testing_support::ScreenFixture g;
        LimnerState s;
        limner::loadEditorFiles(g.m, s);
        std::array<uint8_t, 144> loaded{};
        ASSERT_TRUE(limner::readSlotImage(s, n, loaded));
        EXPECT_EQ(loaded, image);
    }
    f.type({"j", "0", "2", "m", "0", "1"});  // frame 0 of page 2 copies it
    EXPECT_EQ(f.preview(0), image);
    // The target frame is Continual, so the image arrives at offset 0: the copy converts the
    // layout instead of moving the slot's bytes.
    EXPECT_EQ(f.slotImage(limner::slotIndex(2, 0), 0), image);

    // Toggling back restores the size words 96 and 12 at the front and moves the image forward
    // again.
    f.type({"j", "0", "1", "T"});
    EXPECT_EQ(f.s.frameModes[n], limner::continual);
    EXPECT_EQ(slotWord(f.s, n, 0), 96);
    EXPECT_EQ(slotWord(f.s, n, 1), 12);
    EXPECT_EQ(f.slotImage(n, 0), image);
}

// Each frame is filled with its own number plus 1, so the colour seen tells which frame is on
// show. Triggered slots are used because the animation has to find the image behind the first size
// words.
TEST(KeyLoop, APageOfTriggeredFramesAnimatesTheirImagesFromFrameOne) {
    EditorFixture f([] {
        testing_support::TestHost host;
        platform::Machine m{host, limner::moduleName};
        LimnerState s;
        limner::makeStarterSet(s);
        for (int k = 0; k < 4; ++k) {
            std::array<uint8_t, 144> image{};
            image.fill(uint8_t(k + 1));
            s.frameModes[k] = limner::triggered;
            limner::writeSlotImage(s, k, limner::triggered, image);
        }
        limner::saveEditorFiles(m, s);
    });
    // Each round starts the animation again and lets it run one pass longer than the round before;
    // it has to begin at frame 1 each time.
    for (int shown = 1; shown <= 5; ++shown) {
        std::vector<KeyString> keys{"g"};
        for (int i = 0; i < shown; ++i) keys.push_back("x");
        EXPECT_EQ(f.type(keys), platform::RunEnd::closed);  // the run ends during the pass after the last key
        // One pass gives 1 % 4 + 1 = 2, the colour of frame 1. Four passes give 1, the colour of
        // frame 0, and the fifth is back at 2.
        const int colourOfShownFrame = shown % 4 + 1;       // frames 1, 2, 3, 0, 1 in turn
        for (int y = 91; y <= 102; ++y)
            for (int x = 161; x <= 172; ++x) ASSERT_EQ(f.pixel(x, y), colourOfShownFrame) << "pass " << shown;
    }
    // The "a" has no effect on the animation, the space ends it, and by the following pass its
    // area has been blanked.
    f.type({"g", "a", " ", "k"});
    for (int y = 91; y <= 102; ++y)
        for (int x = 161; x <= 172; ++x) ASSERT_EQ(f.pixel(x, y), 0);
    EXPECT_EQ(f.pixel(161, 11), 1) << "the space that ends the animation does not plot";
}

// Green rises from 0 to 63 over the first 64 polls and turns there, so the 65th gives 62. Red
// stays at 63 and blue at 0 throughout.
TEST(KeyLoop, TheCursorColourSwingsBetweenRedAndYellowOneStepAPoll) {
    EditorFixture f;
    std::vector<KeyString> keys(64, KeyString{});
    keys.push_back("k");
    f.type(keys);  // 65 polls: green 0, 1, …, 63, 62
    const platform::PaletteEntry e = f.m.colourTable().entry(255);
    EXPECT_EQ(e.red, 63);
    EXPECT_EQ(e.green, 62);
    EXPECT_EQ(e.blue, 0);
}

// The second "+" stores the plotted pixel in memory, so the bank really differs from the file when
// Escape arrives. Ending with stop sets this apart from a run that ends as closed because the keys
// ran out.
TEST(KeyLoop, EscapeStopsWithoutSaving) {
    EditorFixture f;
    const Bytes bank = fileBytes("SPRITES.NEW");
    EXPECT_EQ(f.type({"+", " ", "+", escape}), platform::RunEnd::stop);
    EXPECT_EQ(fileBytes("SPRITES.NEW"), bank);
}

// Goes through the program's own entry point instead of the fixture, so loading, the key loop,
// saving and the end of the run are tested together.
TEST(Limner, RunsFromItsFilesToTheStopReport) {
    // Must come before the starter files are written, so that they and the saved ones stay inside
    // the scratch folder.
    ScratchFolder folder;
    writeStarterSet();
    testing_support::TestHost host;
    host.keys = {"t", saveKey, escape};
    platform::Machine m{host, limner::moduleName};
    const platform::RunOutcome outcome = platform::runProgram(m, limner::runLimner);
    EXPECT_EQ(outcome.kind, platform::RunEnd::stop);
    EXPECT_EQ(fileBytes("VEXLOG.NEW")[0], '1');
}

}  // namespace
