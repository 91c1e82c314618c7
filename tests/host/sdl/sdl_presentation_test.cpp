// The window's pixels after a presentation that converts and scales only the
// rows that look different, against the whole picture converted and scaled
// anew: cycled colours, fades, and rows renumbered as colours change.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/common/picture.h"
#include "host/common/shown_picture.h"
#include "host/sdl/picture_scaler.h"
#include "support/test_host.h"

namespace {

using platform::MachineInternals;

constexpr int windowWidth = 960, windowHeight = 720;  // 3.6 window rows a picture row: mixed rows too
constexpr int waterRows = 40;                         // the rows that show the cycled colours

// Rows 0 to 39 show the cycled colours 224 to 255 (water), the rest colours
// 0 to 15; every colour entry its own.
struct Presentation : testing_support::ScreenFixture {
    Presentation() {
        auto& screen = MachineInternals::screen(m);
        for (int y = 0; y < platform::screenHeight; ++y)
            for (int x = 0; x < platform::screenWidth; ++x)
                screen[y * platform::screenWidth + x] = uint8_t(y < waterRows ? 224 + x % 32 : (x / 8 + y) % 16);
        auto& rgb = MachineInternals::colours(m).rgb;
        for (int i = 0; i < 768; ++i) rgb[i] = uint8_t((i * 37 + i / 3) % 64);
        scaler.setSize(windowWidth, windowHeight);
    }

    // One presentation into window, as the window host makes it; the picture
    // rows it found looking different.
    std::vector<int> present() {
        const host::ShownPicture::Rows rows = shown.show(m, false);
        scaler.scaleChanged(shown.rgb(), rows, window.data(), windowWidth);
        std::vector<int> marked;
        for (int y = 0; y < platform::screenHeight; ++y)
            if (rows[y]) marked.push_back(y);
        return marked;
    }

    host::ShownPicture shown;
    host::PictureScaler scaler;
    std::vector<uint32_t> window = std::vector<uint32_t>(size_t(windowWidth) * windowHeight, 0xDEADBEEF);
};

// Picture rows [first, end).
std::vector<int> rowsFrom(int first, int end) {
    std::vector<int> rows;
    for (int y = first; y < end; ++y) rows.push_back(y);
    return rows;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void rotateWater(platform::Machine& m) {
    auto& rgb = MachineInternals::colours(m).rgb;
    std::rotate(rgb.begin() + 3 * 224, rgb.begin() + 3 * 225, rgb.end());
}

TEST(Presentation, OnlyRowsThatLookDifferentAreDrawnAndTheWindowShowsThePictureAsAWhole) {
    struct Case {
        const char* what;
        void (*before)(platform::Machine&);  // shown first, when there is one
        void (*change)(platform::Machine&);
        std::vector<int> rows;  // the picture rows drawn again
    };
    const Case cases[] = {
        {"a cycled colour some rows show", nullptr, rotateWater, rowsFrom(0, waterRows)},
        {"a colour no row shows",
         nullptr,
         [](platform::Machine& m) { MachineInternals::colours(m).rgb[300] ^= 1; },
         {}},
        {"a fade: every colour halved", nullptr,
         [](platform::Machine& m) {
             for (uint8_t& c : MachineInternals::colours(m).rgb) c /= 2;
         },
         rowsFrom(0, platform::screenHeight)},
        {"a row renumbered and a colour changed at once", nullptr,
         [](platform::Machine& m) {
             MachineInternals::screen(m)[120 * platform::screenWidth + 7] = 3;
             MachineInternals::colours(m).rgb[3 * 230 + 1] ^= 1;
         },
         rowsFrom(0, waterRows) + std::vector<int>{120}},
        {"a colour a row has just come to show, then changed",
         [](platform::Machine& m) { MachineInternals::screen(m)[150 * platform::screenWidth] = 200; },
         [](platform::Machine& m) { MachineInternals::colours(m).rgb[3 * 200 + 2] ^= 1; },
         {150}},
        {"a cycled colour a row no longer shows",
         [](platform::Machine& m) {
             std::fill_n(MachineInternals::screen(m).begin() + 5 * platform::screenWidth, platform::screenWidth, 1);
         },
         rotateWater, rowsFrom(0, 5) + rowsFrom(6, waterRows)},
    };
    for (const Case& c : cases) {
        Presentation f;  // a fresh window for each
        ASSERT_EQ(f.present(), rowsFrom(0, platform::screenHeight)) << "the first picture is drawn whole";
        if (c.before) {
            c.before(f.m);
            f.present();
        }
        c.change(f.m);
        EXPECT_EQ(f.present(), c.rows) << c.what;

        std::vector<uint32_t> rgb(platform::screenWidth * platform::screenHeight);
        host::pictureToRgb(f.m, rgb.data());
        std::vector<uint32_t> whole(f.window.size());
        f.scaler.scale(rgb.data(), whole.data(), windowWidth);
        EXPECT_TRUE(f.window == whole) << c.what << ": the window differs from the picture scaled whole";
    }
}

}  // namespace
