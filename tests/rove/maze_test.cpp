// The maze rove builds at start-up, its images, its frames and the first window.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "rove/maze.h"
#include "rove_fixture.h"

namespace {

using rove::mazeCell;
using rove_testing::RoveFixture;

// A fixture takes the clock reading and builds its own maze. Equal readings must give equal cells,
// and a difference of one hundredth of a second must already give others.
TEST(BuildMaze, TheClockReadingDecidesTheMaze) {
    EXPECT_EQ(RoveFixture(1234.5).s.mazeCells, RoveFixture(1234.5).s.mazeCells);
    EXPECT_NE(RoveFixture(1234.5).s.mazeCells, RoveFixture(1234.51).s.mazeCells);
    EXPECT_NE(RoveFixture(1234.5).s.mazeCells, RoveFixture(61200.0).s.mazeCells);
}

TEST(BuildMaze, WallRingAndOpenStartOnEveryStart) {
    // The readings include both ends of a day of 86400 seconds, where a seed made from the time is
    // most likely to go wrong.
    for (double clock : {0.0, 0.01, 1234.5, 43200.0, 86399.99}) {
        RoveFixture f(clock);
        for (int x = 0; x < rove::mazeSize; ++x) {
            for (int y = 0; y < rove::mazeSize; ++y) {
                const int16_t v = mazeCell(f.s, x, y);
                // The open part is 54 by 54 cells, 4 to 57 both ways. The ring round it is solid
                // wall, so a view reaching four cells from (5, 5) still reads valid cells, from 1
                // on.
                const bool inside = x >= 4 && x <= 57 && y >= 4 && y <= 57;
                if (!inside) {
                    ASSERT_EQ(v, 3) << "clock " << clock << " cell " << x << "," << y;
                } else {
                    ASSERT_TRUE(v >= 0 && v <= 4) << "clock " << clock << " cell " << x << "," << y;
                }
            }
        }
        // The start must be open whatever number was drawn for it.
        EXPECT_EQ(mazeCell(f.s, 5, 5), 0) << "clock " << clock;
    }
}

// The random numbers fill the maze column by column, each scaled by 3.9 and
// rounded: from the generator's initial state the first two numbers are
// 0.7055… (cell 3) and 0.5334… (cell 2).
TEST(BuildMaze, RandomNumbersGoColumnByColumn) {
    testing_support::TestHost host;
    // Both machines are left in their initial state, so the second one repeats the number sequence
    // that buildMaze takes from the first. No clock reading is involved here.
    platform::Machine m(host, rove::moduleName), reference(host, rove::moduleName);
    rove::RoveState s;
    rove::buildMaze(m, s);

    // 0.7055 * 3.9 is about 2.75 and rounds to 3; 0.5334 * 3.9 is about 2.08 and rounds to 2. The
    // second number belongs to (4, 5), so y runs fastest.
    EXPECT_EQ(mazeCell(s, 4, 4), 3);
    EXPECT_EQ(mazeCell(s, 4, 5), 2);
    for (int x = 4; x <= 57; ++x) {
        for (int y = 4; y <= 57; ++y) {
            // The number has to be drawn before the start cell is skipped: buildMaze uses one up
            // for that cell too, and leaving it out would shift the cells after it.
            const int16_t expected = platform::roundToInteger(reference.randomUnit() * 3.9f);
            if (x == 5 && y == 5) continue;
            ASSERT_EQ(mazeCell(s, x, y), expected) << x << "," << y;
        }
    }
}

// 0 and 4 take half the share of 1, 2 and 3: 0.5/3.9, 1/3.9, 1/3.9, 1/3.9, 0.4/3.9.
TEST(BuildMaze, ValuesComeInTheirShares) {
    std::array<int, 5> counts{};
    // Three mazes are pooled to 8748 cells, which brings the counts close enough to the expected
    // shares for the narrow tolerance.
    for (double clock : {100.0, 20000.0, 70000.0}) {
        RoveFixture f(clock);
        for (int x = 4; x <= 57; ++x)
            for (int y = 4; y <= 57; ++y) ++counts[mazeCell(f.s, x, y)];
    }
    const double cells = 3 * 54 * 54;
    // Rounding gives 1, 2 and 3 a full unit of the range 0 to 3.9. The ends get less: 0 takes what
    // lies below 0.5, and 4 takes 3.5 to 3.9.
    const std::array<double, 5> shares{0.5 / 3.9, 1 / 3.9, 1 / 3.9, 1 / 3.9, 0.4 / 3.9};
    // 0.02 is about 175 cells. The start cells forced to 0, one in each maze, are far too few to
    // matter.
    for (int v = 0; v < 5; ++v) EXPECT_NEAR(counts[v] / cells, shares[v], 0.02) << "value " << v;
}

// One image and what to expect of it. The span refers to the state's own storage, so the fixture
// has to outlive the table. An empty colour list means that the colours are not limited.
struct ImageCase {
    const char* name;
    std::span<const int16_t> image;
    int width, height;
    std::vector<int> colours;                 // the only colours it holds
    std::vector<std::array<int, 3>> samples;  // x, y, colour
};

// An image begins with two 16-bit words, 4 bytes in all, followed by one byte per pixel, row after
// row. In the star, 7 wide, pixel (3, 3) is byte 4 + 21 + 3 = 28.
int imagePixel(std::span<const int16_t> image, int width, int x, int y) {
    return reinterpret_cast<const uint8_t*>(image.data())[4 + y * width + x];
}

TEST(BuildCellImages, EachImageHasItsSizeAndLook) {
    RoveFixture f;
    const rove::RoveState& s = f.s;
    const ImageCase cases[] = {
        {"empty", s.emptyImage, 20, 20, {0}, {}},
        {"walker", s.walkerImage, 9, 9, {15}, {}},
        {"blue", s.blueImage, 20, 20, {1}, {}},
        // The disc spans columns 2..18 and rows 3..17 (the pixels are taller than wide).
        {"disc",
         s.discImage,
         20,
         20,
         {0, 3},
         {{10, 10, 3},
          {2, 10, 3},
          {1, 10, 0},
          {18, 10, 3},
          {19, 10, 0},
          {10, 3, 3},
          {10, 2, 0},
          {10, 17, 3},
          {10, 18, 0},
          {0, 0, 0}}},
        {"wall", s.wallImage, 20, 20, {1, 6}, {{0, 0, 1}, {19, 19, 1}, {10, 0, 1}, {0, 10, 1}, {1, 1, 6}, {18, 18, 6}}},
        {"star",
         s.starImage,
         7,
         7,
         {0, 1, 9, 3, 11},
         {{3, 3, 11}, {0, 3, 1}, {1, 3, 9}, {2, 3, 3}, {3, 6, 1}, {3, 5, 9}, {3, 4, 3}, {0, 0, 0}, {6, 6, 0}}},
        // Where two stars' arms of colour 1 cross, the XOR pastes cancel to 0.
        {"star tile",
         s.starTile,
         15,
         15,
         {},
         {{0, 0, 0}, {3, 2, 0}, {6, 5, 0}, {4, 2, 9}, {3, 5, 11}, {0, 8, 3}, {1, 8, 9}, {2, 8, 1}}},
    };
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The first word holds the width in bits, not in pixels: 160 for an image 20 wide. The
        // second is the plain height.
        EXPECT_EQ(c.image[0], 8 * c.width);
        EXPECT_EQ(c.image[1], c.height);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const int colour = imagePixel(c.image, c.width, x, y);
                // The star tile lists no colours, so just its samples are checked.
                if (!c.colours.empty()) {
                    ASSERT_NE(std::find(c.colours.begin(), c.colours.end(), colour), c.colours.end())
                        << x << "," << y << " is " << colour;
                }
            }
        }
        for (const auto& [x, y, colour] : c.samples)
            EXPECT_EQ(imagePixel(c.image, c.width, x, y), colour) << x << "," << y;
    }
}

TEST(DrawFrames, FramesPanelsAndBackground) {
    struct Sample {
        int x, y, colour;
        const char* what;
    };
    // Points are chosen on both sides of the edges: (319, 191) is still background and row 192 is
    // already black, which is where the 25th text row begins. The frame's corner pixels keep the
    // background colour, while its sides are 14.
    const Sample samples[] = {
        {0, 0, 2, "background, over the drawing of the images"},
        {187, 100, 2, "background between the window and the panels"},
        {197, 60, 2, "background between the narrow panel and the info panel"},
        {319, 191, 2, "background right of the panels"},
        {4, 5, 2, "corner of the window's frame"},
        {185, 186, 2, "corner of the window's frame"},
        {100, 5, 14, "window's frame"},
        {4, 100, 14, "window's frame"},
        {100, 100, 0, "inside the window"},
        {190, 165, 2, "corner of the bottom panel"},
        {250, 165, 14, "bottom panel's frame"},
        {250, 175, 0, "inside the bottom panel"},
        {192, 50, 0, "inside the narrow panel"},
        {250, 70, 0, "the info panel, blackened"},
        {0, 192, 0, "command row"},
        {319, 199, 0, "command row"},
    };
    // Nothing is drawn by the test itself; the fixture has already run the start-up drawing.
    RoveFixture f;
    for (const Sample& p : samples) EXPECT_EQ(f.pixel(p.x, p.y), p.colour) << p.what << " at " << p.x << "," << p.y;
}

// The first window shows columns and rows 1..9: each cell's image by its
// value, walls in the top three rows and the left three columns.
TEST(DrawView, FirstWindowShowsTheCellsAroundTheStart) {
    for (double clock : {1234.5, 50000.0}) {
        RoveFixture f(clock);
        rove::drawView(f.m, f.s);
        for (int i = -4; i <= 4; ++i) {
            for (int j = -4; j <= 4; ++j) {
                const int16_t value = mazeCell(f.s, 5 + i, 5 + j);
                // These are cells 1 to 3 in x or y, which belong to the wall ring whatever the
                // clock reading.
                if (i < -1 || j < -1) {
                    ASSERT_GE(value, 3) << "cell " << i << "," << j;
                }
                // Cells are 20 pixels apart and the start cell is in the middle. With i = -4 to 4
                // the images cover columns 5 to 184, and rows 6 to 185 likewise, just inside the
                // window's frame.
                const int left = 85 + 20 * i, top = 86 + 20 * j;
                // centre and top-left pixel of each image
                const std::array<int, 2> expected = value == 0   ? std::array{0, 0}
                                                    : value == 1 ? std::array{3, 0}
                                                    : value == 2 ? std::array{1, 1}
                                                                 : std::array{6, 1};
                EXPECT_EQ(f.pixel(left + 10, top + 10), expected[0]) << "cell " << i << "," << j << " value " << value;
                EXPECT_EQ(f.pixel(left, top), expected[1]) << "cell " << i << "," << j << " value " << value;
            }
        }
    }
}

}  // namespace
