// The editor's screen after start-up, against a model drawn with the
// platform's own operations from the layout table; and the page redraw.
#include <gtest/gtest.h>

#include <array>

#include "limner_fixture.h"

namespace {

using namespace limner_testing;
using platform::PictureItem;

// A run of menu rows whose colour slots follow one another: the slot of a row is firstSlot + row -
// firstRow. Row 25 of the group that starts at row 19 with slot 30 is slot 36.
struct MenuGroup {
    int firstRow, lastRow, blockColumn;
    int firstSlot;
};

// Sprites, Misc left, Backgnd, Misc right: rows, block column, first colour slot.
constexpr MenuGroup menuGroups[] = {{3, 17, 2, 1}, {19, 25, 2, 30}, {2, 15, 11, 16}, {18, 25, 11, 37}};

// Position and colour are set on the machine before printing, and both stay set afterwards. The
// component numbers of the menu rely on this, as they carry on behind the block printed here.
void modelText(platform::Machine& m, int row, int column, int colour, const platform::Text& text) {
    m.locateText(row, column);
    m.setTextColour(colour);
    m.printText(text, false);
}

void modelBox(platform::Machine& m, int x1, int y1, int x2, int y2, int colour) {
    m.drawLine(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), int16_t(colour), platform::solidStyle,
               platform::boxKind);
}

// The expected picture is built on a second machine, so nothing the editor drew can leak into it.
// The steps follow the order in which later drawing covers earlier drawing.
TEST(EditorScreen, StartUpDrawsTheLayoutOfTheTable) {
    EditorFixture f;

    testing_support::ScreenFixture model;
    platform::Machine& m = model.m;
    m.setTextWindow(1, 25);
    modelText(m, 1, 1, 18, "Sprites: Backgnd:");
    modelText(m, 18, 1, 18, "Misc:");
    modelText(m, 2, 4, 18, "Black");
    // Three successive values for each colour, so component c of colour index is at 3 * index + c.
    const auto table = platform::defaultColourTable();
    for (const MenuGroup& g : menuGroups) {
        for (int row = g.firstRow; row <= g.lastRow; ++row) {
            const int slot = g.firstSlot + row - g.firstRow, index = limner::slotColour(slot);
            // Character 0xDB is the solid block of the PC character set, so the cell shows the
            // entry's own colour.
            modelText(m, row, g.blockColumn, index, "\xDB");
            for (int c = 0; c < 3; ++c) {
                m.setTextColour(19 + c);
                const std::array<PictureItem, 1> item{int16_t(table[3 * index + c])};
                m.printPicture("##", item, false);
            }
        }
    }
    // Thirteen lines each way, 10 pixels apart, from 190 to 310 across and 10 to 130 down. They
    // enclose 12 by 12 cells with 9 by 9 pixels inside each.
    for (int d = 0; d <= 12; ++d) {
        m.drawLine(int16_t(190 + 10 * d), 10, int16_t(190 + 10 * d), 130, 17, platform::solidStyle, platform::lineKind);
        m.drawLine(190, int16_t(10 + 10 * d), 310, int16_t(10 + 10 * d), 17, platform::solidStyle, platform::lineKind);
    }
    // The cursor's column and row strips come after the grid, since they cover some of its lines.
    modelBox(m, 190, 10, 200, 130, 255);
    modelBox(m, 190, 10, 310, 20, 255);
    // Each box spans 14 pixels, which leaves 12 by 12 inside for a frame's preview. The first box
    // has the current frame's colour.
    for (int k = 0; k < 4; ++k) modelBox(m, 160, 10 + 20 * k, 173, 23 + 20 * k, k == 0 ? 18 : 17);
    modelText(m, 19, 20, 18, " 0/0 - Continual   ");

    for (int y = 0; y < platform::screenHeight; ++y)
        for (int x = 0; x < platform::screenWidth; ++x)
            ASSERT_EQ(f.pixel(x, y), model.m.picture()[y * platform::screenWidth + x]) << "pixel " << x << "," << y;
    EXPECT_EQ(f.m.textState().colour, limner::textColour);
}

TEST(EditorScreen, APageRedrawShowsTheStoredFramesAndTheCurrentOneEnlarged) {
    std::array<uint8_t, 144> image{};
    // A row has 12 pixels and the pattern repeats after 7, so each row starts 5 steps further on.
    // Exchanged rows and columns would therefore show.
    for (int i = 0; i < 144; ++i) image[i] = uint8_t(i % 7);
    // The files are prepared by a machine of their own, and the editor under test then starts from
    // them.
    EditorFixture f([&] {
        testing_support::TestHost host;
        platform::Machine m{host, limner::moduleName};
        limner::LimnerState s;
        limner::makeStarterSet(s);
        limner::writeSlotImage(s, limner::slotIndex(2, 3), limner::continual, image);
        // The mode is recorded along with the image because the two modes lay a slot out
        // differently, and a reader needs the mode to find the image.
        s.frameModes[limner::slotIndex(2, 1)] = limner::triggered;
        limner::writeSlotImage(s, limner::slotIndex(2, 1), limner::triggered, image);
        limner::saveEditorFiles(m, s);
    });
    // Page and frame are set directly, without any key, so the redraw alone is responsible for
    // what appears.
    f.s.editor.page = 2;
    f.s.editor.frame = 3;
    limner::drawPage(f.m, f.s);
    EXPECT_EQ(f.preview(3), image);
    EXPECT_EQ(f.preview(1), image);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // every pixel of zoom cell (x, y), inside its grid lines
            for (int py = 11 + 10 * y; py <= 19 + 10 * y; ++py)
                for (int px = 191 + 10 * x; px <= 199 + 10 * x; ++px)
                    ASSERT_EQ(f.pixel(px, py), image[12 * y + x]) << "cell " << x << "," << y;
        }
    // Drawing the page also settles the request for it; otherwise it would be drawn once more.
    EXPECT_EQ(f.s.editor.refresh, limner::nothingPending);
}

}  // namespace
