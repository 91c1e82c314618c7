// The scaled picture against a model that mixes each window pixel from the
// four picture pixels of its taps, in floating point; and pictures written into
// a larger buffer row by row (the texture's pitch).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "host/sdl/picture_fit.h"
#include "host/sdl/picture_scaler.h"
#include "platform/machine.h"

namespace {

// Checks host::PictureScaler against the taps that host::spreadAxis gives for the same sizes. A
// scaler is first given its target size with setSize; scale then fills a whole picture, scaleRows
// fills only a span of window rows, and rowsShowing tells which spans a set of changed picture
// rows affects. The tests count wrong pixels or rows and report one total per case, so a broken
// scaler doesn't flood the log with a message for each pixel.
constexpr int pictureWords = platform::screenWidth * platform::screenHeight;

// Noise from a linear congruential generator with a fixed seed, so each run gets the same picture
// and neighbouring pixels differ enough to expose a wrong tap. The unsigned state wraps modulo
// 2^32 by design. The shift drops the low bits, which repeat with short periods in such a
// generator, and leaves the top byte of each pixel zero.
std::vector<uint32_t> testPicture() {
    std::vector<uint32_t> picture(pictureWords);
    uint32_t state = 12345;
    for (uint32_t& p : picture) {
        state = state * 1103515245 + 12345;
        p = state >> 8 & 0xFFFFFF;
    }
    return picture;
}

double channel(uint32_t rgb, int shift) { return double(rgb >> shift & 0xFF); }

TEST(PictureScaler, MatchesTheMixOfTheTapsAtEverySize) {
    const std::vector<uint32_t> picture = testPicture();
    struct Size {
        // The pitch counts 32-bit pixels, not bytes, and may exceed the width.
        int width, height, pitch;
    } sizes[] = {{960, 720, 960},    {1000, 750, 1024},  {320, 200, 320},   {321, 201, 400},
                 {300, 187, 300},    {640, 480, 700},    {1280, 960, 1280}, {1440, 1080, 1440},
                 {1600, 1000, 1600}, {1920, 1440, 1920}, {2560, 1600, 2560}};
    // One scaler serves all the sizes in turn, so anything left over from a previous setSize would
    // show as wrong pixels.
    host::PictureScaler scaler;
    for (const Size& s : sizes) {
        scaler.setSize(s.width, s.height);
        ASSERT_EQ(scaler.width(), s.width);
        ASSERT_EQ(scaler.height(), s.height);
        // Its top byte is not zero, so it can't be mistaken for a scaled pixel, whose top byte is
        // checked to be zero below.
        const uint32_t untouched = 0xDEADBEEF;
        std::vector<uint32_t> out(size_t(s.pitch) * s.height, untouched);
        scaler.scale(picture.data(), out.data(), s.pitch);

        std::vector<host::Tap> columns = host::spreadAxis(platform::screenWidth, s.width);
        std::vector<host::Tap> rows = host::spreadAxis(platform::screenHeight, s.height);
        int wrong = 0;
        for (int y = 0; y < s.height; ++y) {
            for (int x = 0; x < s.pitch; ++x) {
                uint32_t got = out[size_t(y) * s.pitch + x];
                // Past the width lies the padding of the row, which the scaler must leave as it
                // was.
                if (x >= s.width) {
                    wrong += got != untouched;
                    continue;
                }
                const host::Tap& c = columns[x];
                const host::Tap& r = rows[y];
                double cx = c.nextWeight / 256.0, ry = r.nextWeight / 256.0;
                // Reads a neighbour only where its weight is above zero. The last column's tap has
                // source 319 and weight 0, so stepping right would read the next row's first
                // pixel, and stepping down from row 199 would leave the picture.
                auto at = [&](int dx, int dy) {
                    return picture[(r.source + (ry > 0 ? dy : 0)) * platform::screenWidth + c.source +
                                   (cx > 0 ? dx : 0)];
                };
                for (int shift : {0, 8, 16}) {
                    // Mixes across first, then down. With cx = 0.25, channel values 100 and 200
                    // give 100 * 0.75 + 200 * 0.25 = 125.
                    double top = channel(at(0, 0), shift) * (1 - cx) + channel(at(1, 0), shift) * cx;
                    double bottom = channel(at(0, 1), shift) * (1 - cx) + channel(at(1, 1), shift) * cx;
                    double expected = top * (1 - ry) + bottom * ry;
                    // Two truncating steps of 8-bit arithmetic.
                    if (std::abs(channel(got, shift) - expected) > 2) ++wrong;
                }
                if (got >> 24 != 0) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << s.width << " x " << s.height << " (pitch " << s.pitch << ")";
    }
}

TEST(PictureScaler, KeepsFlatColoursExact) {
    // A mix of two equal colours is that colour: a plain area shows no seams.
    std::vector<uint32_t> picture(pictureWords, 0xFF80FF);
    host::PictureScaler scaler;
    // 3.125 window pixels a column and 3.75 a row: neither is whole, so mixed pixels do occur.
    scaler.setSize(1000, 750);
    std::vector<uint32_t> out(1000 * 750);
    scaler.scale(picture.data(), out.data(), 1000);
    for (uint32_t p : out) ASSERT_EQ(p, 0xFF80FFu);
}

TEST(PictureScaler, RowsScaledAloneAreThoseOfTheWholePicture) {
    // Another picture scaled before: nothing of it may show in the rows.
    const std::vector<uint32_t> before(pictureWords, 0x102030);
    const std::vector<uint32_t> picture = testPicture();
    struct Size {
        int width, height;
    } sizes[] = {{960, 720}, {1000, 750}, {1440, 1080}, {300, 187}, {320, 200}};
    for (const Size& s : sizes) {
        host::PictureScaler scaler;
        scaler.setSize(s.width, s.height);
        std::vector<uint32_t> whole(size_t(s.width) * s.height);
        scaler.scale(picture.data(), whole.data(), s.width);
        std::vector<uint32_t> scratch(whole.size());
        // Half-open spans: the first row alone, the whole height, two stretches inside, and the
        // last four rows.
        const host::PictureScaler::RowSpan spans[] = {
            {0, 1}, {0, s.height}, {5, 17}, {s.height / 2, s.height / 2 + 3}, {s.height - 4, s.height}};
        for (const host::PictureScaler::RowSpan& rows : spans) {
            // Repeated before each span, because scaleRows on the previous span may have left rows
            // of the right picture in the scaler.
            scaler.scale(before.data(), scratch.data(), s.width);
            const int pitch = s.width + 7;
            const uint32_t untouched = 0xDEADBEEF;
            // The buffer holds just the span, so window row rows.first lands in its row 0.
            std::vector<uint32_t> out(size_t(pitch) * (rows.end - rows.first), untouched);
            scaler.scaleRows(picture.data(), rows, out.data(), pitch);
            int wrong = 0;
            for (int y = rows.first; y < rows.end; ++y)
                for (int x = 0; x < pitch; ++x) {
                    const uint32_t got = out[size_t(y - rows.first) * pitch + x];
                    wrong += x < s.width ? got != whole[size_t(y) * s.width + x] : got != untouched;
                }
            EXPECT_EQ(wrong, 0) << s.width << " x " << s.height << ", rows " << rows.first << " to " << rows.end;
        }
    }
}

// Compares the spans with the taps in both directions: a row that mixes a changed picture row but
// is missing from the spans counts as wrong, and so does a row listed needlessly. At 960 x 720 a
// picture row is 3.6 window rows tall, so a change in row 0 alone affects window rows 0 to 3, the
// last of them mixed with row 1, and the span is {0, 4}.
TEST(PictureScaler, RowsShowingChangedPictureRowsAreAllThatMixThem) {
    struct Case {
        int width, height;
        std::vector<int> changed;  // picture rows
    } cases[] = {
        {960, 720, {}},           {960, 720, {0}},         {960, 720, {199}},
        {960, 720, {10, 11, 12}}, {960, 720, {3, 90, 91}}, {1000, 750, {50, 52}},
        {300, 187, {7, 8, 150}},  {320, 200, {0, 199}},    {1440, 1080, {1, 100}},
    };
    for (const Case& c : cases) {
        host::PictureScaler scaler;
        scaler.setSize(c.width, c.height);
        host::PictureScaler::ChangedRows changed{};
        for (int y : c.changed) changed[y] = true;
        std::vector<bool> shown(c.height, false);
        // Below 0, so that a first span starting at row 0 passes the strict comparison.
        int previousEnd = -1;
        for (const host::PictureScaler::RowSpan& rows : scaler.rowsShowing(changed)) {
            EXPECT_LT(previousEnd, rows.first) << "spans out of order, overlapping or touching";
            EXPECT_LT(rows.first, rows.end);
            previousEnd = rows.end;
            for (int y = rows.first; y < rows.end; ++y) shown[y] = true;
        }
        const std::vector<host::Tap> taps = host::spreadAxis(platform::screenHeight, c.height);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y) {
            // The weight is tested first: the last tap has source 199 and weight 0, and changed
            // has no row 200 to look up.
            const bool uses = changed[taps[y].source] || (taps[y].nextWeight > 0 && changed[taps[y].source + 1]);
            wrong += uses != shown[y];
        }
        EXPECT_EQ(wrong, 0) << c.width << " x " << c.height;
    }
}

}  // namespace
