// The rectangle of the picture that differs from what the page shows, and its
// conversion alone: whatever changed pixels or colours lies inside it, and
// nothing else is drawn.
#include "host/web/picture_changes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "host/common/picture.h"
#include "support/machine_internals.h"
#include "support/test_host.h"

namespace {

using host::PictureRect;
using platform::MachineInternals;

// Writes straight into the screen's memory at y * width + x with no range check, so callers keep x
// within 0 to 319 and y within 0 to 199.
void put(platform::Machine& m, int x, int y, uint8_t colour) {
    MachineInternals::screen(m)[y * platform::screenWidth + x] = colour;
}

// Each row makes one change after the picture was marked as shown. An empty expected rectangle
// means that nothing differs.
TEST(PictureChangesTest, TheRectangleHoldsEveryChangedPixelAndColour) {
    struct Case {
        const char* what;
        std::function<void(platform::Machine&)> change;
        PictureRect expected;
    };
    // Sizes count both end pixels: changes at x 3 and 300 give a width of 300 - 3 + 1 = 298, and
    // rows 20 to 150 a height of 131. Colour 4 stands at (10, 10) and (100, 100), so changing it
    // gives 91 by 91 from (10, 10). A further pixel at (200, 190) stretches that to 191 by 181.
    const Case cases[] = {
        {"nothing", [](platform::Machine&) {}, {}},
        {"one pixel", [](platform::Machine& m) { put(m, 5, 7, 9); }, {5, 7, 1, 1}},
        {"a pixel rewritten as it was", [](platform::Machine& m) { put(m, 100, 100, 4); }, {}},
        {"the corners",
         [](platform::Machine& m) {
             put(m, 319, 0, 1);
             put(m, 0, 199, 1);
         },
         {0, 0, 320, 200}},
        {"two pixels far apart",
         [](platform::Machine& m) {
             put(m, 3, 150, 9);
             put(m, 300, 20, 9);
         },
         {3, 20, 298, 131}},
        {"a colour the picture shows", [](platform::Machine& m) { m.setPalette(4, 0x3F0000); }, {10, 10, 91, 91}},
        {"a colour it does not show", [](platform::Machine& m) { m.setPalette(200, 0x3F0000); }, {}},
        {"a colour set as it was", [](platform::Machine& m) { m.setPalette(4, 0x00010203); }, {}},
        {"a colour and a pixel",
         [](platform::Machine& m) {
             m.setPalette(4, 0x3F0000);
             put(m, 200, 190, 4);
         },
         {10, 10, 191, 181}},
    };
    for (const Case& c : cases) {
        testing_support::ScreenFixture f;
        // This colour and its two pixels must be in place before the picture is marked as shown;
        // otherwise they would count as changes themselves.
        f.m.setPalette(4, 0x00010203);
        put(f.m, 10, 10, 4);
        put(f.m, 100, 100, 4);
        host::PictureChanges changes;
        EXPECT_EQ(changes.changed(f.m), (PictureRect{0, 0, 320, 200})) << "nothing shown yet";
        // Makes the present picture and colours the reference for the next comparison.
        changes.shown(f.m);
        c.change(f.m);
        EXPECT_EQ(changes.changed(f.m), c.expected) << c.what;
        // Without a reference the whole picture counts as changed again, whatever the row altered.
        changes.forget();
        EXPECT_EQ(changes.changed(f.m), (PictureRect{0, 0, 320, 200})) << c.what << ", forgotten";
    }
}

// The right and bottom edges are exclusive: a rectangle at x 190 with width 121 holds x up to 310.
bool inside(const PictureRect& r, int x, int y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

// One rectangle around far apart changes would hold many unchanged pixels. The cross-hair needs
// 121 * 11 + 11 * 110 = 2541 pixels in two bands, against 121 * 121 = 14641 in one rectangle.
TEST(PictureChangesTest, BandsHoldEveryChangeInFewRectangles) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> pixels;
        std::vector<PictureRect> expected;  // empty: only that every pixel is held
    };
    // The cross-hair is two outlines sharing a corner: a wide one over x 190 to 310 and y 10 to
    // 20, and a tall one over x 190 to 200 and y 10 to 130. The first band takes rows 10 to 20,
    // and the second starts at row 21 so that the two do not overlap.
    std::vector<std::pair<int, int>> crossHair, scattered;
    for (int x = 190; x <= 310; ++x) crossHair.push_back({x, 10}), crossHair.push_back({x, 20});
    for (int y = 11; y < 131; ++y) crossHair.push_back({190, y}), crossHair.push_back({200, y});
    for (int y = 11; y < 20; ++y) crossHair.push_back({310, y});
    // Twelve single pixels, 15 rows apart and alternating between x 3 and x 300, so they must
    // share rectangles.
    for (int k = 0; k < 12; ++k) scattered.push_back({k % 2 ? 300 : 3, 15 * k});
    const Case cases[] = {
        {"limner's cross-hair: a wide band and a tall one", crossHair, {{190, 10, 121, 11}, {190, 21, 11, 110}}},
        {"two changes far apart in the same rows", {{0, 50}, {319, 50}, {0, 51}}, {{0, 50, 320, 2}}},
        {"more apart than there are rectangles", scattered, {}},
    };
    for (const Case& c : cases) {
        testing_support::ScreenFixture f;
        host::PictureChanges changes;
        changes.shown(f.m);
        EXPECT_TRUE(changes.changedRects(f.m).empty()) << c.what;
        for (auto [x, y] : c.pixels) put(f.m, x, y, 7);
        const host::PictureRects got = changes.changedRects(f.m);
        // Has to stop the test on failure, because the count is used below as the end of the range
        // in the rectangle array.
        ASSERT_LE(got.count, host::maxRects) << c.what;
        if (!c.expected.empty()) {
            EXPECT_EQ(std::vector<PictureRect>(got.rects.begin(), got.rects.begin() + got.count), c.expected) << c.what;
        }
        for (auto [x, y] : c.pixels)
            EXPECT_TRUE(std::any_of(got.rects.begin(), got.rects.begin() + got.count,
                                    [&](const PictureRect& r) { return inside(r, x, y); }))
                << c.what << ": (" << x << ", " << y << ") in no rectangle";
    }
    // A tracker that was never told of a shown picture gives one rectangle of full size, not an
    // empty list.
    testing_support::ScreenFixture f;
    const host::PictureRects whole = host::PictureChanges().changedRects(f.m);
    ASSERT_EQ(whole.count, 1) << "nothing shown yet";
    EXPECT_EQ(whole.rects[0], (PictureRect{0, 0, 320, 200}));
}

TEST(PictureChangesTest, OnlyTheRectangleIsConverted) {
    testing_support::ScreenFixture f;
    // The product wraps at 256. As 7 is odd, 256 successive pixels hold 256 different colour
    // numbers, so neighbouring pixels never share one.
    for (int p = 0; p < platform::screenWidth * platform::screenHeight; ++p)
        MachineInternals::screen(f.m)[p] = uint8_t(p * 7);
    // The 0xAA filling marks the bytes that the partial conversion must leave alone.
    std::vector<uint8_t> whole(4 * 64000), part(4 * 64000, 0xAA);
    host::pictureToRgba(f.m, whole.data());
    const PictureRect rect{30, 40, 50, 60};
    host::rectToRgba(f.m, rect, part.data());
    for (int y = 0; y < platform::screenHeight; ++y)
        for (int x = 0; x < platform::screenWidth; ++x) {
            // The rectangle's 50 columns from 30 end at 79 and its 60 rows from 40 end at 99.
            // Converted pixels stand at their place in the full picture, not packed together from
            // the start of the buffer.
            const bool inside = x >= 30 && x < 80 && y >= 40 && y < 100;
            const int at = 4 * (y * platform::screenWidth + x);
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(part[at + k], inside ? whole[at + k] : 0xAA) << x << "," << y << (inside ? " inside" : "");
        }
}

}  // namespace
