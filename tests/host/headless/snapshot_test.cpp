// Snapshot bytes: the .raw layout and a PNG that reads back as the picture
// through the colour table.
#include "host/headless/snapshot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "host/common/picture.h"
#include "platform/png_image.h"
#include "support/scratch_directory.h"
#include "support/test_host.h"

namespace {

using platform::MachineInternals;

// Pins the bytes that host::rawSnapshot and host::writeSnapshot produce for one known screen. The
// fixture sets a single pixel and a few colour components in the machine before each test, so a
// byte in the wrong place or order shows up as a wrong value. The first test fixes the raw layout
// by position, the second compares the written .raw with that layout and decodes the .png again,
// and the third provokes a write error.
struct SnapshotFixture : ::testing::Test, testing_support::ScreenFixture {
    testing_support::ScratchDirectory scratch;
    // Must stay declared after scratch: members are initialised in declaration order, and this one
    // asks scratch for its path.
    const std::filesystem::path dir = scratch.path();
    SnapshotFixture() {
        // Pixel (5, 2) in colour 7, coloured (63, 32, 1); rows and columns are told apart.
        MachineInternals::screen(m)[2 * platform::screenWidth + 5] = 7;
        MachineInternals::colours(m).rgb[3 * 7] = 63;
        MachineInternals::colours(m).rgb[3 * 7 + 1] = 32;
        MachineInternals::colours(m).rgb[3 * 7 + 2] = 1;
        // The last byte of the colour table, which RawHoldsPixelsRowByRowThenTheColourTable
        // expects as the last byte of the snapshot.
        MachineInternals::colours(m).rgb[3 * 255 + 2] = 9;
    }
};

TEST_F(SnapshotFixture, RawHoldsPixelsRowByRowThenTheColourTable) {
    const std::vector<uint8_t> raw = host::rawSnapshot(m);
    // 320 * 200 = 64000 pixel bytes, then 256 * 3 = 768 colour bytes.
    ASSERT_EQ(raw.size(), 64768u);
    EXPECT_EQ(raw[2 * 320 + 5], 7);
    // The same coordinates swapped; a picture stored by columns would have its 7 here.
    EXPECT_EQ(raw[5 * 320 + 2], 0);
    EXPECT_EQ(raw[64000 + 21], 63);
    EXPECT_EQ(raw[64000 + 22], 32);
    EXPECT_EQ(raw[64000 + 23], 1);
    EXPECT_EQ(raw[64767], 9);
}

TEST_F(SnapshotFixture, FilesHoldTheRawBytesAndAPngOfTheVisibleColours) {
    host::writeSnapshot(m, dir, "shot");

    std::ifstream rawFile(dir / "shot.raw", std::ios::binary);
    const std::vector<uint8_t> raw{std::istreambuf_iterator<char>(rawFile), {}};
    EXPECT_EQ(raw, host::rawSnapshot(m));

    std::ifstream pngFile(dir / "shot.png", std::ios::binary);
    const std::vector<uint8_t> png{std::istreambuf_iterator<char>(pngFile), {}};
    const platform::PngImage image = platform::decodePng(png, platform::PngPixels::colours);
    ASSERT_EQ(image.header.width, 320u);
    ASSERT_EQ(image.header.height, 200u);
    const std::vector<uint8_t>& rgb = image.pixels;
    auto pixel = [&](int x, int y) {
        const uint8_t* p = &rgb[3 * (y * 320 + x)];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(5, 2), (std::vector<int>{255, 130, 4}));  // 6-bit components scaled to 8 bits
    const platform::PaletteEntry background = m.colourTable().entry(0);
    EXPECT_EQ(pixel(2, 5), (std::vector<int>{host::eightBit(background.red), host::eightBit(background.green),
                                             host::eightBit(background.blue)}));
}

TEST_F(SnapshotFixture, WriteFailureIsReportedWithTheFile) {
    const std::filesystem::path missing = dir / "no" / "such";
    try {
        host::writeSnapshot(m, missing, "shot");
        // Without this the test would pass when nothing is thrown, since the checks are in the
        // handler.
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const host::SnapshotError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "cannot write " + (missing / "shot.raw").string() + ": No such file or directory");
    }
}

}  // namespace
