// The picture through the colour table in both of the hosts' layouts, and the
// picture as shown: what counts as a change and what does not.
#include "host/common/picture.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/common/shown_picture.h"
#include "support/test_host.h"

namespace {

using platform::MachineInternals;

struct PictureFixture : ::testing::Test, testing_support::ScreenFixture {
    PictureFixture() {
        // Pixel (5, 2) in colour 7, coloured (63, 32, 1): rows, columns and components told apart.
        MachineInternals::screen(m)[2 * platform::screenWidth + 5] = 7;
        auto& rgb = MachineInternals::colours(m).rgb;
        rgb[3 * 7] = 63;
        rgb[3 * 7 + 1] = 32;
        rgb[3 * 7 + 2] = 1;
    }
};

TEST_F(PictureFixture, RgbWordsAndRgbaBytesShowTheSameColours) {
    std::vector<uint32_t> words(platform::screenWidth * platform::screenHeight);
    std::vector<uint8_t> bytes(4 * words.size());
    host::pictureToRgb(m, words.data());
    host::pictureToRgba(m, bytes.data());

    const size_t at = 2 * platform::screenWidth + 5;
    EXPECT_EQ(words[at], 0xFF8204u);
    EXPECT_EQ(words[5 * platform::screenWidth + 2], 0u);
    for (size_t p : {at, size_t(5 * platform::screenWidth + 2), words.size() - 1}) {
        EXPECT_EQ(bytes[4 * p], words[p] >> 16 & 0xFF) << p;
        EXPECT_EQ(bytes[4 * p + 1], words[p] >> 8 & 0xFF) << p;
        EXPECT_EQ(bytes[4 * p + 2], words[p] & 0xFF) << p;
        EXPECT_EQ(bytes[4 * p + 3], 0xFF) << p;
    }
}

TEST_F(PictureFixture, ShownPictureMatchesOnlyWhatWasShown) {
    host::ShownPicture shown;
    EXPECT_FALSE(shown.matches(m)) << "nothing is shown yet";
    shown.remember(m);
    EXPECT_TRUE(shown.matches(m));

    // What each change leaves matching: the colours, and each row but the one it touched (-1: all).
    struct Change {
        const char* what;
        void (*apply)(platform::Machine&);
        bool coloursMatch;
        int changedRow;
    };
    const Change changes[] = {
        {"a pixel", [](platform::Machine& m) { MachineInternals::screen(m)[63999] = 1; }, true, 199},
        {"a pixel of the first row", [](platform::Machine& m) { MachineInternals::screen(m)[319] = 1; }, true, 0},
        {"a colour no pixel shows", [](platform::Machine& m) { MachineInternals::colours(m).rgb[767] = 5; }, false, -1},
    };
    for (const Change& change : changes) {
        const platform::IndexedScreen screen = m.picture();
        const auto colours = m.colourTable().rgb;
        change.apply(m);
        EXPECT_FALSE(shown.matches(m)) << change.what;
        EXPECT_EQ(shown.coloursMatch(m), change.coloursMatch) << change.what;
        for (int y = 0; y < platform::screenHeight; ++y)
            ASSERT_EQ(shown.rowMatches(m, y), y != change.changedRow) << change.what << ", row " << y;
        MachineInternals::screen(m) = screen;
        MachineInternals::colours(m).rgb = colours;
        EXPECT_TRUE(shown.matches(m)) << change.what << " undone: the picture is as shown again";
    }

    shown.forget();
    EXPECT_FALSE(shown.matches(m)) << "forgotten";
    EXPECT_FALSE(shown.coloursMatch(m)) << "forgotten";
    EXPECT_FALSE(shown.rowMatches(m, 0)) << "forgotten";
}

}  // namespace
