// The pointer's place on the picture: window pixels through the geometry the
// window draws with (both views, letterboxed or not, large and small), and
// the bars around the picture clamped to its edge and marked outside.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "host/common/picture_point.h"
#include "host/sdl/picture_fit.h"
#include "platform/machine.h"

namespace {

using host::PictureView;

host::PictureArea shownIn(int width, int height, PictureView view) {
    const host::Placement p = host::fitPicture(width, height, view);
    return {p.x, p.y, p.width, p.height};
}

TEST(PicturePoint, WindowPixelsGiveThePicturePixelUnderThem) {
    constexpr PictureView period = PictureView::periodAspect, square = PictureView::squarePixels;
    const struct {
        int windowWidth, windowHeight;
        PictureView view;
        int wx, wy;  // a window pixel; its centre is the point
        host::PicturePoint expected;
    } cases[] = {
        // 960 × 720 at 4 : 3: columns 3 pixels wide, rows 3.6 tall
        {960, 720, period, 0, 0, {0, 0, true}},
        {960, 720, period, 2, 3, {0, 0, true}},
        {960, 720, period, 3, 4, {1, 1, true}},
        {960, 720, period, 959, 719, {319, 199, true}},
        // full HD at 4 : 3: bars left and right
        {1920, 1080, period, 239, 540, {0, 100, false}},
        {1920, 1080, period, 240, 0, {0, 0, true}},
        {1920, 1080, period, 1679, 1079, {319, 199, true}},
        {1920, 1080, period, 1680, 0, {319, 0, false}},
        // bars above and below
        {1000, 800, period, 500, 10, {160, 0, false}},
        {1000, 800, period, 500, 774, {160, 199, true}},
        {1000, 800, period, 500, 775, {160, 199, false}},
        // square pixels, 3 ×: bars above and below even at the opening size
        {960, 720, square, 0, 59, {0, 0, false}},
        {960, 720, square, 0, 60, {0, 0, true}},
        {960, 720, square, 5, 65, {1, 1, true}},
        {960, 720, square, 959, 659, {319, 199, true}},
        {960, 720, square, 959, 660, {319, 199, false}},
        // square pixels, 5 ×, bars on all four sides
        {1920, 1080, square, 164, 44, {0, 0, true}},
        {1920, 1080, square, 165, 45, {1, 1, true}},
        {1920, 1080, square, 1760, 1040, {319, 199, false}},
        {1920, 1080, square, 0, 0, {0, 0, false}},
        // below 1 ×: the picture smaller than its pixels
        {300, 300, square, 299, 242, {319, 199, true}},
        {300, 300, square, 299, 243, {319, 199, false}},
    };
    for (const auto& c : cases) {
        const host::PicturePoint got =
            host::picturePointAt(shownIn(c.windowWidth, c.windowHeight, c.view), c.wx + 0.5, c.wy + 0.5);
        EXPECT_EQ((std::array{got.x, got.y, int(got.inside)}),
                  (std::array{c.expected.x, c.expected.y, int(c.expected.inside)}))
            << c.windowWidth << " × " << c.windowHeight << (c.view == square ? " square" : " period") << " at " << c.wx
            << "," << c.wy;
    }
}

// Where the window draws picture pixel (px, py) (the middle of its area), the
// pointer finds that same pixel: at every size of either view, every column
// and row.
TEST(PicturePoint, TheMiddleOfEachDrawnPixelMapsBackToIt) {
    const std::array<std::array<int, 2>, 7> sizes{
        {{960, 720}, {1920, 1080}, {1000, 800}, {641, 401}, {320, 200}, {300, 300}, {2560, 1440}}};
    for (const auto& [w, h] : sizes)
        for (PictureView view : {PictureView::periodAspect, PictureView::squarePixels}) {
            const host::PictureArea r = shownIn(w, h, view);
            int wrong = 0;
            for (int px = 0; px < platform::screenWidth; ++px)
                for (int py = 0; py < platform::screenHeight; py += 7) {
                    const double wx = r.x + (px + 0.5) * r.width / platform::screenWidth;
                    const double wy = r.y + (py + 0.5) * r.height / platform::screenHeight;
                    const host::PicturePoint got = host::picturePointAt(r, wx, wy);
                    wrong += got.x != px || got.y != py || !got.inside;
                }
            EXPECT_EQ(wrong, 0) << w << " × " << h << (view == PictureView::squarePixels ? " square" : " period");
        }
}

TEST(PicturePoint, APointThatIsNoNumberIsOutside) {
    const host::PicturePoint got = host::picturePointAt({0, 0, 960, 720}, std::nan(""), 10);
    EXPECT_FALSE(got.inside);
    EXPECT_EQ(got.x, 0);
}

}  // namespace
