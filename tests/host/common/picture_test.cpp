// The picture through the colour table in both of the hosts' layouts, and the
// picture as shown: what counts as a change and what does not.
#include "host/common/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "host/common/shown_picture.h"
#include "support/test_host.h"

namespace {

using platform::MachineInternals;

// Both tests start from this one coloured pixel. The second changes the picture step by step, so
// its later expectations build on colour 7 sitting in row 2 and nowhere else.
struct PictureFixture : ::testing::Test, testing_support::ScreenFixture {
    PictureFixture() {
        // Pixel (5, 2) in colour 7, coloured (63, 32, 1): rows, columns and components told apart.
        MachineInternals::screen(m)[2 * platform::screenWidth + 5] = 7;
        // An entry takes three bytes, red first, so colour 7 begins at byte 21.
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
    // Components run to 63 and are stretched to the full byte: 63 becomes FF, 32 becomes 82 and 1
    // becomes 04. Merely multiplying by four would give FC8004.
    EXPECT_EQ(words[at], 0xFF8204u);
    // Row 5, column 2 is the coloured pixel's place with row and column swapped, so a transposed
    // conversion fails here.
    EXPECT_EQ(words[5 * platform::screenWidth + 2], 0u);
    // The bytes are checked against the words, in the order red, green, blue, and a fourth byte
    // that is FF even for a black pixel.
    for (size_t p : {at, size_t(5 * platform::screenWidth + 2), words.size() - 1}) {
        EXPECT_EQ(bytes[4 * p], words[p] >> 16 & 0xFF) << p;
        EXPECT_EQ(bytes[4 * p + 1], words[p] >> 8 & 0xFF) << p;
        EXPECT_EQ(bytes[4 * p + 2], words[p] & 0xFF) << p;
        EXPECT_EQ(bytes[4 * p + 3], 0xFF) << p;
    }
}

TEST_F(PictureFixture, ShownPictureMarksTheRowsThatLookDifferent) {
    host::ShownPicture shown;
    EXPECT_FALSE(shown.matches(m)) << "nothing is shown yet";
    std::vector<uint32_t> words(platform::screenWidth * platform::screenHeight);
    // Converts the machine's picture afresh, so a row that changed but was left stale in the shown
    // copy is found even if its mark is right.
    const auto showsAsConverted = [&] {
        host::pictureToRgb(m, words.data());
        return std::equal(words.begin(), words.end(), shown.rgb());
    };
    const auto markedRows = [](const host::ShownPicture::Rows& rows) {
        std::vector<int> marked;
        for (int y = 0; y < platform::screenHeight; ++y)
            if (rows[y]) marked.push_back(y);
        return marked;
    };
    EXPECT_EQ(markedRows(shown.show(m, false)).size(), size_t(platform::screenHeight)) << "the first picture, whole";
    EXPECT_TRUE(shown.matches(m));
    EXPECT_TRUE(showsAsConverted());

    // Each change on top of the last: whether the picture still matches what
    // was shown, and the rows it leaves looking different.
    std::vector<int> everyRow(platform::screenHeight);
    std::iota(everyRow.begin(), everyRow.end(), 0);
    struct Change {
        const char* what;
        void (*apply)(platform::Machine&);
        bool stillMatches;
        std::vector<int> rows;
    };
    // The order matters: writing 9 again is no change only because the entry before it wrote 9.
    // Pixel 63999 is the last of row 199 and 319 the last of row 0, which catches rows counted one
    // off. Byte 767 is the blue of colour 255: the table differs, so the picture no longer
    // matches, yet no row looks different.
    const Change changes[] = {
        {"a pixel", [](platform::Machine& m) { MachineInternals::screen(m)[63999] = 1; }, false, {199}},
        {"a pixel of the first row", [](platform::Machine& m) { MachineInternals::screen(m)[319] = 1; }, false, {0}},
        {"a colour no pixel shows", [](platform::Machine& m) { MachineInternals::colours(m).rgb[767] = 5; }, false, {}},
        {"the colour of one pixel",
         [](platform::Machine& m) { MachineInternals::colours(m).rgb[3 * 7] = 9; },
         false,
         {2}},
        {"a colour entry written as it was",
         [](platform::Machine& m) { MachineInternals::colours(m).rgb[3 * 7] = 9; },
         true,
         {}},
        {"colour 0, shown by every row", [](platform::Machine& m) { MachineInternals::colours(m).rgb[0] = 1; }, false,
         everyRow},
    };
    for (const Change& change : changes) {
        change.apply(m);
        // Asked before show, which makes the current picture the shown one.
        EXPECT_EQ(shown.matches(m), change.stillMatches) << change.what;
        EXPECT_EQ(markedRows(shown.show(m, false)), change.rows) << change.what;
        EXPECT_TRUE(shown.matches(m)) << change.what << ": shown";
        EXPECT_TRUE(showsAsConverted()) << change.what;
    }

    shown.forget();
    EXPECT_FALSE(shown.matches(m)) << "forgotten";
    EXPECT_EQ(markedRows(shown.show(m, false)).size(), size_t(platform::screenHeight)) << "forgotten: drawn whole";
    // Nothing has changed since the line above, so the marks come from the flag alone.
    EXPECT_EQ(markedRows(shown.show(m, true)).size(), size_t(platform::screenHeight)) << "asked for whole";
}

}  // namespace
