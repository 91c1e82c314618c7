// The picture's place in the window (4 : 3 or whole-number square pixels,
// centred, letterboxed) and the spread of its rows and columns over the
// window's pixels: equal sizes, sharp edges, at most one mixed pixel an edge.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "host/sdl/picture_fit.h"

namespace {

using host::PictureView;

TEST(PictureFit, PlacesThePictureInWindowsOfEverySize) {
    struct Case {
        int windowWidth, windowHeight;
        PictureView view;
        host::Placement expected;
    } cases[] = {
        {960, 720, PictureView::periodAspect, {0, 0, 960, 720}},  // the opening size
        {320, 240, PictureView::periodAspect, {0, 0, 320, 240}},
        {1000, 800, PictureView::periodAspect, {0, 25, 1000, 750}},     // bars above and below
        {1920, 1080, PictureView::periodAspect, {240, 0, 1440, 1080}},  // full HD: bars left and right
        {959, 2000, PictureView::periodAspect, {0, 640, 959, 719}},
        {300, 300, PictureView::periodAspect, {0, 37, 300, 225}},
        {640, 200, PictureView::periodAspect, {187, 0, 266, 200}},
        {1, 1, PictureView::periodAspect, {0, 0, 1, 1}},
        {960, 720, PictureView::squarePixels, {0, 60, 960, 600}},        // 3 ×, bars above and below
        {1920, 1080, PictureView::squarePixels, {160, 40, 1600, 1000}},  // 5 ×
        {1000, 800, PictureView::squarePixels, {20, 100, 960, 600}},
        {639, 2000, PictureView::squarePixels, {159, 900, 320, 200}},  // 1 ×
        {300, 300, PictureView::squarePixels, {0, 56, 300, 187}},      // below 1 ×: the largest 16 : 10
        {1, 1, PictureView::squarePixels, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        host::Placement p = host::fitPicture(c.windowWidth, c.windowHeight, c.view);
        EXPECT_EQ((std::array{p.x, p.y, p.width, p.height}),
                  (std::array{c.expected.x, c.expected.y, c.expected.width, c.expected.height}))
            << c.windowWidth << " x " << c.windowHeight << (c.view == PictureView::squarePixels ? " square" : " 4:3");
    }
}

// How much of each picture pixel the window shows, in window pixels, and how
// many window pixels show it unmixed.
struct Coverage {
    std::vector<double> share;
    std::vector<int> solid;
};

Coverage coverageOf(const std::vector<host::Tap>& taps, int source) {
    Coverage c{std::vector<double>(source), std::vector<int>(source)};
    for (const host::Tap& t : taps) {
        c.share[t.source] += (256 - t.nextWeight) / 256.0;
        if (t.nextWeight == 0)
            ++c.solid[t.source];
        else
            c.share[t.source + 1] += t.nextWeight / 256.0;
    }
    return c;
}

// Picture rows and columns spread over the window sizes of the 4 : 3 view and
// of the desktops it is shown on.
struct Spread {
    int source, target;
};
constexpr Spread spreads[] = {
    {200, 720}, {200, 240},  {200, 750},  {200, 1080}, {200, 2160}, {200, 480}, {200, 600},
    {320, 960}, {320, 1000}, {320, 1440}, {320, 2880}, {320, 321},  {200, 201}, {320, 3840},
};

TEST(PictureFit, EveryRowAndColumnCoversTheSameShareOfTheWindow) {
    for (const Spread& s : spreads) {
        Coverage c = coverageOf(host::spreadAxis(s.source, s.target), s.source);
        const double each = double(s.target) / s.source;
        int fewestSolid = s.target, mostSolid = 0;
        for (int i = 0; i < s.source; ++i) {
            EXPECT_NEAR(c.share[i], each, 1.0 / 256) << s.source << " over " << s.target << ", pixel " << i;
            fewestSolid = std::min(fewestSolid, c.solid[i]);
            mostSolid = std::max(mostSolid, c.solid[i]);
        }
        // An unmixed run is as long as the share, less the mixed pixels at its
        // two edges: runs differ by a pixel at most.
        EXPECT_GE(fewestSolid, int(std::floor(each)) - 1) << s.source << " over " << s.target;
        EXPECT_LE(mostSolid - fewestSolid, 1) << s.source << " over " << s.target;
    }
}

TEST(PictureFit, OnlyOneWindowPixelAtAnEdgeMixesTwoPictureRows) {
    for (const Spread& s : spreads) {
        std::vector<host::Tap> taps = host::spreadAxis(s.source, s.target);
        ASSERT_EQ(int(taps.size()), s.target);
        EXPECT_EQ(taps.front().source, 0);
        EXPECT_EQ(taps.back().source + (taps.back().nextWeight > 0), s.source - 1);
        std::vector<int> mixedAtEdge(s.source);  // [p]: window pixels mixing p and p + 1
        for (int i = 0; i < s.target; ++i) {
            if (taps[i].nextWeight > 0) ++mixedAtEdge[taps[i].source];
            if (i == 0) continue;
            // In order, never skipping a picture pixel.
            EXPECT_GE(taps[i].source, taps[i - 1].source);
            EXPECT_LE(taps[i].source, taps[i - 1].source + 1);
        }
        for (int p = 0; p < s.source; ++p)
            EXPECT_LE(mixedAtEdge[p], 1) << s.source << " over " << s.target << ": the edge below picture pixel " << p;
    }
}

TEST(PictureFit, WholeMultiplesAreCopiedWithoutMixing) {
    for (int scale : {1, 2, 3, 4, 9}) {
        for (int source : {200, 320}) {
            Coverage c = coverageOf(host::spreadAxis(source, scale * source), source);
            for (int i = 0; i < source; ++i)
                ASSERT_EQ(c.solid[i], scale) << source << " × " << scale << ", pixel " << i;
        }
    }
}

}  // namespace
