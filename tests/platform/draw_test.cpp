// Drawing primitives: points, lines and boxes, the ellipse outline, the
// boundary fill and the viewport with its clipping and relative origin.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "support/test_host.h"

namespace {

using platform::MachineInternals;

using testing_support::errorOf;
using platform::boxKind, platform::filledBoxKind, platform::lineKind, platform::solidStyle;

namespace msg = platform::msg;
using Pixels = std::set<std::pair<int, int>>;

struct DrawTest : ::testing::Test, testing_support::ScreenFixture {
    // Reads the picture directly in screen coordinates, 320 bytes to a row, so a viewport has no
    // effect here as it has on readPoint. The coordinates are not checked.
    uint8_t pixel(int x, int y) const { return m.picture()[y * 320 + x]; }
    // Gives the exact set of pixels of one colour as (column, row) pairs. The set sorts by column
    // first, so its first and last elements are a leftmost and a rightmost pixel.
    Pixels pixelsOf(uint8_t colour) const {
        Pixels found;
        for (int i = 0; i < 64000; ++i)
            if (m.picture()[i] == colour) found.insert({i % 320, i / 320});
        return found;
    }
};

TEST_F(DrawTest, PointsInsideAndOutsideTheScreen) {
    m.plotPoint(5, 6, 0x1F4);  // only the low 8 bits are written
    EXPECT_EQ(pixel(5, 6), 0xF4);
    EXPECT_EQ(m.readPoint(5, 6), 0xF4);
    EXPECT_EQ(m.graphicsState().drawColour, 0xF4);

    const platform::IndexedScreen before = m.picture();
    // Column 320 is one past the right edge: no pixel changes, but the last point still moves
    // there.
    m.plotPoint(320, 5, 4);
    EXPECT_EQ(m.picture(), before);
    EXPECT_EQ(m.graphicsState().lastX, 320);
    EXPECT_EQ(m.graphicsState().lastY, 5);
    // Each point lies one step beyond a different edge of the screen.
    for (auto [x, y] : {std::pair{-1, 0}, {0, 200}, {320, 0}, {0, -1}}) EXPECT_EQ(m.readPoint(x, y), -1);
    EXPECT_EQ(m.graphicsState().lastX, 320);  // reading leaves the last point
}

TEST_F(DrawTest, ColourMinusOneIsTheForegroundColour) {
    MachineInternals::text(m).colour = 12;
    // The marker -1 has to be recognised before the colour is cut to 8 bits, as the cut alone
    // would give 255 and not 12.
    m.plotPoint(1, 1, -1);
    EXPECT_EQ(pixel(1, 1), 12);
}

TEST_F(DrawTest, StraightLinesAndBoxesCoverTheirCornersInAnyOrder) {
    const struct {
        int16_t x1, y1, x2, y2;
        int kind;
        Pixels expected;
    } cases[] = {
        {10, 10, 10, 10, lineKind, {{10, 10}}},
        {7, 3, 4, 3, lineKind, {{4, 3}, {5, 3}, {6, 3}, {7, 3}}},
        {2, 5, 2, 3, lineKind, {{2, 3}, {2, 4}, {2, 5}}},
        {3, 3, 1, 1, boxKind, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}},
        {3, 1, 1, 2, filledBoxKind, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}},
    };
    for (const auto& c : cases) {
        // Setting the mode clears the screen; otherwise the pixels of colour 7 from the case
        // before would be counted too.
        m.setScreenMode(platform::graphicsMode);
        m.drawLine(c.x1, c.y1, c.x2, c.y2, 7, solidStyle, c.kind);
        EXPECT_EQ(pixelsOf(7), c.expected) << c.x1 << "," << c.y1 << " kind " << c.kind;
        // The last point is the second end as the caller gave it, even when the ends are given
        // from right to left or from bottom to top.
        EXPECT_EQ(m.graphicsState().lastX, c.x2);
        EXPECT_EQ(m.graphicsState().lastY, c.y2);
    }
    m.setScreenMode(platform::graphicsMode);
    m.drawLine(5, 5, 1, 1, 7, solidStyle, filledBoxKind);
    // Both corners belong to the box, so 1 to 5 each way is 5 x 5 = 25 pixels.
    EXPECT_EQ(pixelsOf(7).size(), 25u);
}

TEST_F(DrawTest, SlopingLinesFollowBresenhamFromEitherEnd) {
    // The line drops 2 rows over 6 columns, so the exact heights are 0, 0.33, 0.67, 1, 1.33, 1.67
    // and 2, rounded to 0, 0, 1, 1, 1, 2, 2. None falls on a half, so both directions must give
    // the same pixels.
    const Pixels shallow = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}};
    Pixels steep;
    for (auto [x, y] : shallow) steep.insert({y, x});
    const struct {
        int16_t x1, y1, x2, y2;
        // A reference, so the two sets have to outlive the cases; the steep one is the shallow one
        // with x and y swapped.
        const Pixels& expected;
    } cases[] = {{0, 0, 6, 2, shallow}, {6, 2, 0, 0, shallow}, {0, 0, 2, 6, steep}, {2, 6, 0, 0, steep}};
    for (const auto& c : cases) {
        m.setScreenMode(platform::graphicsMode);
        m.drawLine(c.x1, c.y1, c.x2, c.y2, 9, solidStyle, lineKind);
        EXPECT_EQ(pixelsOf(9), c.expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
}

TEST_F(DrawTest, LinesAreClippedAndFarOffLinesDrawNothing) {
    m.drawLine(-100, 50, 400, 50, 5, solidStyle, lineKind);
    EXPECT_EQ(pixelsOf(5).size(), 320u);
    m.drawLine(-32768, -32768, 32767, -32767, 6, solidStyle, lineKind);
    // The corners are 65535 apart, more than an int16_t holds, so the size of the box has to be
    // worked out in a wider type and clipped before painting.
    m.drawLine(-32768, -32768, 32767, 32767, 8, solidStyle, filledBoxKind);
    EXPECT_EQ(pixelsOf(6).size(), 0u);
    EXPECT_EQ(pixelsOf(8).size(), 64000u);
}

TEST_F(DrawTest, OtherLineKindsAndStylesAreRefused) {
    for (auto [style, kind] : {std::pair{int(solidStyle), 3}, {int(solidStyle), -1}, {0x5555, int(lineKind)}}) {
        EXPECT_EQ(errorOf([&] { m.drawLine(1, 1, 5, 5, 7, int16_t(style), kind); }), msg::illegalFunctionCall);
        EXPECT_EQ(pixelsOf(7).size(), 0u);
        // A refused call must not move the last point, which is still at the middle column, 320 /
        // 2.
        EXPECT_EQ(m.graphicsState().lastX, 160);
    }
}

TEST_F(DrawTest, ViewportClipsAndRelatesCoordinates) {
    MachineInternals::screen(m).fill(1);
    // The corners come in reverse order and are sorted to columns 60 to 258 and rows 41 to 48,
    // which is 199 by 8 pixels. The last point goes to the middle, 199 / 2 = 99 and 8 / 2 = 4 from
    // the top-left corner, and is kept in screen coordinates. The final argument 0 makes later
    // coordinates relative to that corner.
    m.setViewport(258, 48, 60, 41, -1, -1, 0);
    EXPECT_EQ(m.graphicsState().lastX, 60 + 99);
    EXPECT_EQ(m.graphicsState().lastY, 41 + 4);
    m.drawLine(0, 2, 179, 2, 227, solidStyle, lineKind);
    Pixels bar;
    for (int x = 60; x <= 239; ++x) bar.insert({x, 43});
    EXPECT_EQ(pixelsOf(227), bar);
    // Relative columns -10 to 230 are screen columns 50 to 290, of which the viewport keeps 60 to
    // 258, 199 in all. Relative row 3 is screen row 44.
    m.drawLine(-10, 3, 230, 3, 228, solidStyle, lineKind);
    const Pixels clipped = pixelsOf(228);
    EXPECT_EQ(clipped.size(), 199u);
    EXPECT_EQ(*clipped.begin(), std::pair(60, 44));
    EXPECT_EQ(*clipped.rbegin(), std::pair(258, 44));
    m.plotPoint(0, 0, 9);
    EXPECT_EQ(pixel(60, 41), 9);
    EXPECT_EQ(m.readPoint(0, 0), 9);
    EXPECT_EQ(m.readPoint(-1, 0), -1);
    // (198, 7) is the last pixel inside, screen (258, 48), and still has the colour 1 the screen
    // was filled with. One column further is outside and reads as -1.
    EXPECT_EQ(m.readPoint(198, 7), 1);
    EXPECT_EQ(m.readPoint(199, 7), -1);

    m.resetViewport();
    EXPECT_EQ(m.readPoint(0, 0), 1);
    EXPECT_EQ(m.graphicsState().lastX, 160);
    EXPECT_EQ(m.graphicsState().lastY, 100);
}

TEST_F(DrawTest, AbsoluteViewportClipsOnly) {
    m.setViewport(10, 10, 20, 20, -1, -1, 1);
    m.drawLine(0, 15, 319, 15, 4, solidStyle, lineKind);
    // With the final argument 1 the coordinates stay those of the screen, and the viewport only
    // cuts the line to columns 10 to 20, both included: 11 pixels.
    EXPECT_EQ(pixelsOf(4).size(), 11u);
    EXPECT_EQ(pixel(10, 15), 4);
}

TEST_F(DrawTest, EmptyOffScreenOrFramedViewportsAreRefused) {
    // In order: one column wide, one row high, a corner past the left, right and bottom edges, and
    // then a value other than -1 in each of the two arguments after the corners.
    const std::array<int16_t, 6> cases[] = {
        {10, 10, 10, 20, -1, -1}, {10, 10, 20, 10, -1, -1}, {-1, 0, 20, 20, -1, -1}, {0, 0, 320, 20, -1, -1},
        {0, 0, 20, 200, -1, -1},  {0, 0, 20, 20, 4, -1},    {0, 0, 20, 20, -1, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] { m.setViewport(c[0], c[1], c[2], c[3], c[4], c[5], 0); }), msg::illegalFunctionCall)
            << c[0] << "," << c[1] << "," << c[2] << "," << c[3];
        // The full-screen viewport and its origin must survive a refusal, so the arguments have to
        // be checked before any of them is stored.
        EXPECT_EQ(m.graphicsState().right, 319);
        EXPECT_EQ(m.graphicsState().originX, 0);
    }
}

TEST_F(DrawTest, CircleOfRadiusEightSpans17ColumnsAnd15Rows) {
    m.drawCircle(10, 10, 8, 3);
    const Pixels outline = pixelsOf(3);
    // The limits start beyond the opposite edges, so the first pixel replaces them all; an outline
    // with no pixels would fail the checks below.
    int left = 320, right = -1, top = 200, bottom = -1;
    for (auto [x, y] : outline) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
        // The centre is (10, 10), so the mirror image of column x is 20 - x, and of row y is 20 -
        // y.
        EXPECT_TRUE(outline.count({20 - x, y}) && outline.count({x, 20 - y})) << "asymmetric at " << x << "," << y;
    }
    // The outline reaches 8 columns to either side but only 7 rows up and down, since a circle is
    // drawn flatter than its radius in pixels.
    EXPECT_EQ(left, 2);
    EXPECT_EQ(right, 18);
    EXPECT_EQ(top, 3);
    EXPECT_EQ(bottom, 17);
    for (auto p : {std::pair{18, 10}, {10, 3}, {16, 6}, {14, 4}}) EXPECT_TRUE(outline.count(p)) << p.first;
    EXPECT_EQ(m.graphicsState().lastX, 10);
    EXPECT_EQ(m.graphicsState().drawColour, 3);
}

TEST_F(DrawTest, CircleRadiusRoundsHalfToEvenAndIsChecked) {
    const struct {
        float radius;
        int columns;  // width of the outline, 0 for an error
        const char* error;
    } cases[] = {
        {0, 1, nullptr},
        {8.5f, 17, nullptr},
        {9.5f, 21, nullptr},
        {7.6f, 17, nullptr},
        {-0.25f, 0, msg::illegalFunctionCall},
        {32768, 0, msg::overflow},
        {1e9f, 0, msg::overflow},
    };
    for (const auto& c : cases) {
        m.setScreenMode(platform::graphicsMode);
        EXPECT_EQ(errorOf([&] { m.drawCircle(160, 100, c.radius, 5); }), c.error ? c.error : "no error") << c.radius;
        const Pixels outline = pixelsOf(5);
        int columns = 0;
        // An error leaves no outline, and the ends of an empty set may not be dereferenced.
        // Otherwise the pairs compare by column first, so the least and greatest give the width.
        if (!outline.empty()) {
            auto [least, most] = std::minmax_element(outline.begin(), outline.end());
            columns = most->first - least->first + 1;
        }
        EXPECT_EQ(columns, c.columns) << c.radius;
    }
}

TEST_F(DrawTest, CircleIsClippedPixelByPixel) {
    m.setViewport(0, 0, 10, 199, -1, -1, 1);
    m.drawCircle(10, 100, 20, 5);
    for (auto [x, y] : pixelsOf(5)) EXPECT_LE(x, 10);
    // The loop above would also pass if nothing were drawn, so the part inside the viewport has to
    // be there.
    EXPECT_FALSE(pixelsOf(5).empty());
}

// Every pixel 4-connected to the start through pixels other than the border.
Pixels reachable(const platform::IndexedScreen& s, int sx, int sy, uint8_t border) {
    // A plain breadth-first search that the fill is measured against. A start on the border gives
    // the empty set, as the fill then paints nothing.
    Pixels seen;
    std::deque<std::pair<int, int>> next;
    if (s[sy * 320 + sx] == border) return seen;
    next.push_back({sx, sy});
    seen.insert({sx, sy});
    while (!next.empty()) {
        auto [x, y] = next.front();
        next.pop_front();
        // A pixel is marked as seen when it is queued, not when it is taken out, so insert
        // succeeds once for each pixel and none is queued twice.
        for (auto [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}})
            if (nx >= 0 && nx < 320 && ny >= 0 && ny < 200 && s[ny * 320 + nx] != border &&
                seen.insert({nx, ny}).second)
                next.push_back({nx, ny});
    }
    return seen;
}

TEST_F(DrawTest, FillOfTheEmptyScreenPaintsEveryPixel) {
    // No pixel of the empty screen counts as the border for -1, so the fill spreads from its start
    // over all 320 x 200 pixels.
    m.floodFill(17, 123, 6, -1);
    EXPECT_EQ(pixelsOf(6).size(), 64000u);
    EXPECT_EQ(m.graphicsState().drawColour, 6);
}

TEST_F(DrawTest, FillPaintsTheRegionOfFragmentedScreens) {
    // Border noise below and near the density where regions stop spanning the screen.
    std::mt19937 random(7);
    for (int percent : {10, 25, 35, 40})
        for (int start = 0; start < 3; ++start) {
            std::bernoulli_distribution isBorder(percent / 100.0);
            for (auto& p : MachineInternals::screen(m)) p = isBorder(random) ? 2 : 0;
            const int x = int(random() % 320), y = int(random() % 200);
            // The noise may have put a border on the start, where a fill paints nothing, so that
            // pixel is opened.
            MachineInternals::screen(m)[y * 320 + x] = 0;
            // Worked out before the fill, so that a fill which painted over the border could not
            // change what it is compared with.
            const Pixels expected = reachable(m.picture(), x, y, 2);
            m.floodFill(int16_t(x), int16_t(y), 1, 2);
            EXPECT_EQ(pixelsOf(1), expected) << percent << "% border from " << x << "," << y;
        }
}

TEST_F(DrawTest, FillCompletesOnCombsAndSpirals) {
    // Columns of border open alternately at the top and the bottom: one long
    // winding path through the whole screen.
    for (int x = 1; x < 320; x += 2)
        for (int y = 0; y < 200; ++y)
            if (y != (x % 4 == 1 ? 0 : 199)) MachineInternals::screen(m)[y * 320 + x] = 2;
    // From the foot of column 0 the path climbs to the gap at (1, 0), runs down column 2 to the
    // gap at (3, 199), and goes on like this to the right edge.
    const Pixels expected = reachable(m.picture(), 0, 199, 2);
    m.floodFill(0, 199, 1, 2);
    EXPECT_EQ(pixelsOf(1), expected);
    // A checkerboard with every other row open.
    for (int i = 0; i < 64000; ++i)
        MachineInternals::screen(m)[i] = (i / 320 % 2 == 0 && (i % 320 + i / 320 / 2) % 2 == 0) ? 2 : 0;
    // Odd rows are wholly open. In the even rows every second pixel is border, shifted by one from
    // one even row to the next, so each open row leads to its neighbours through many separate
    // gaps.
    const Pixels board = reachable(m.picture(), 0, 1, 2);
    m.floodFill(0, 1, 1, 2);
    EXPECT_EQ(pixelsOf(1), board);
}

TEST_F(DrawTest, FillStaysInsideAClosedOutline) {
    m.drawLine(50, 50, 90, 80, 4, solidStyle, boxKind);
    m.drawLine(60, 50, 60, 80, 4, solidStyle, lineKind);  // splits the box in two
    m.floodFill(70, 60, 9, 4);
    Pixels inside;
    for (int x = 61; x <= 89; ++x)
        for (int y = 51; y <= 79; ++y) inside.insert({x, y});
    // Neither the box nor the dividing line may be painted, nor the part left of column 60, which
    // leaves columns 61 to 89 and rows 51 to 79.
    EXPECT_EQ(pixelsOf(9), inside);
}

TEST_F(DrawTest, FillOfTheCircleKeepsToItsInside) {
    m.drawCircle(10, 10, 8, 3);
    Pixels expected = reachable(m.picture(), 10, 10, 3);
    for (auto p : pixelsOf(3)) expected.insert(p);
    // The fill uses the border's own colour, so the outline cannot be told from the inside
    // afterwards and is added to the expected set beforehand.
    m.floodFill(10, 10, 3, 3);
    EXPECT_EQ(pixelsOf(3), expected);
    // A gap in the outline would let the reference search leak out as well, and both sets could
    // still agree. The bounds rule that out: the disc has to be smaller than its 17 x 15 frame,
    // yet mostly full.
    EXPECT_LT(expected.size(), 17u * 15u);
    EXPECT_GT(expected.size(), 150u);
}

TEST_F(DrawTest, FillDoesNothingOnTheBorderOrOutsideTheViewport) {
    m.drawLine(0, 0, 319, 199, 4, solidStyle, filledBoxKind);
    m.floodFill(5, 5, 9, 4);
    EXPECT_EQ(pixelsOf(9).size(), 0u);
    m.setViewport(10, 10, 20, 20, -1, -1, 1);
    // Clears the colour 4 left by the filled box, which would stop the second fill below at its
    // start. The viewport is set again afterwards.
    m.setScreenMode(platform::graphicsMode);
    m.setViewport(10, 10, 20, 20, -1, -1, 1);
    // (5, 5) is on the screen but outside the viewport, so the fill has nowhere to start.
    m.floodFill(5, 5, 9, 4);
    EXPECT_EQ(pixelsOf(9).size(), 0u);
    m.floodFill(15, 15, 9, 4);
    EXPECT_EQ(pixelsOf(9).size(), 121u);  // clipped to the viewport
}

}  // namespace
