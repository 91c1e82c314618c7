// The PNG module: what it encodes reads back pixel for pixel, an indexed
// image keeps its indices and reports its colour map's length, and a file
// that claims a vast picture or a vast chunk is refused before anything of
// that size is made.
#include "platform/png_image.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using platform::decodePng;
using platform::PngColour;
using platform::PngError;
using platform::PngHeader;
using platform::PngPixels;
using Bytes = std::vector<uint8_t>;

// Encodes small pictures in memory, decodes them again and compares pixels, indices and colour
// map. The files to be refused are made by patching good encoder output at fixed offsets, which
// relies on the header chunk coming straight after the eight signature bytes. A rewritten header
// gets a fresh checksum, so that the decoder meets the claimed size and does not stop at a damaged
// header.
uint32_t crcOf(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0 - (crc & 1) is all ones when the bit about to be shifted out is 1, and zero otherwise,
        // so the constant is applied only for a 1 bit, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// Writes the highest byte first, the order PNG uses for its numbers. The four bytes at `at` must
// already exist; nothing is appended.
void putWord(Bytes& bytes, size_t at, uint32_t word) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(word >> (24 - 8 * i));
}

// The header chunk's width and height rewritten, with its checksum.
Bytes withSize(Bytes png, uint32_t width, uint32_t height) {
    putWord(png, 16, width);
    putWord(png, 20, height);
    // The checksum covers the chunk's type and data but not its length: 4 + 13 = 17 bytes from
    // offset 12. It is stored right behind them, at 12 + 17 = 29.
    putWord(png, 29, crcOf(&png[12], 17));
    return png;
}

// A chunk inserted behind the header chunk, claiming `claimed` bytes of data
// while the file holds only `data` behind it.
Bytes withChunk(Bytes png, const char type[5], uint32_t claimed, const std::string& data) {
    Bytes chunk(8);
    putWord(chunk, 0, claimed);
    std::copy(type, type + 4, chunk.begin() + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The header chunk ends at 33: 8 bytes of signature, 4 of length, 4 of type, 13 of data and 4
    // of checksum. The new chunk gets no checksum of its own, and the file's later chunks fall
    // within the length it claims.
    png.insert(png.begin() + 33, chunk.begin(), chunk.end());
    return png;
}

// Makes each of up to 256 entries a different colour, so that a wrong index shows as a wrong
// colour: entry 17 is 17, 238, 8.
std::vector<PngColour> greyRamp(int entries) {
    std::vector<PngColour> palette;
    for (int i = 0; i < entries; ++i) palette.push_back({uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
    return palette;
}

TEST(PngImage, RgbReadsBackPixelForPixelAtEveryScale) {
    const std::array<uint32_t, 6> pixels{0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000001};
    for (const int scale : {1, 3}) {
        SCOPED_TRACE(scale);
        const platform::PngImage image = decodePng(platform::encodeRgbPng(3, 2, pixels, scale), PngPixels::colours);
        ASSERT_EQ(image.header.width, 3u * scale);
        ASSERT_EQ(image.header.height, 2u * scale);
        EXPECT_FALSE(image.header.indexed);
        for (uint32_t y = 0; y < image.header.height; ++y)
            for (uint32_t x = 0; x < image.header.width; ++x) {
                // Each source pixel fills a block of scale by scale. At scale 3 the point x = 7, y
                // = 4 comes from (4 / 3) * 3 + 7 / 3 = 5, the last source pixel.
                const uint32_t p = pixels[(y / scale) * 3 + x / scale];
                const uint8_t* got = &image.pixels[3 * (y * image.header.width + x)];
                EXPECT_EQ(uint32_t(got[0] << 16 | got[1] << 8 | got[2]), p) << x << ", " << y;
            }
    }
}

TEST(PngImage, AnIndexedImageKeepsItsIndicesAndReportsItsColourMap) {
    const Bytes indices{0, 17, 100, 255, 254, 1};
    struct Case {
        int entries;
        Bytes pixels;
    };
    // Each case uses its map's last entry (255, 58 and 1), so a map read one entry short would be
    // noticed.
    for (const Case& c : {Case{256, indices}, Case{59, {0, 17, 58, 3, 1, 2}}, Case{2, {0, 1, 1, 0, 1, 0}}}) {
        SCOPED_TRACE(c.entries);
        const Bytes png = platform::encodeIndexedPng(3, 2, c.pixels, greyRamp(c.entries));
        PngHeader seen;
        const platform::PngImage image =
            decodePng(png, PngPixels::indicesWhereHeld, [&](const PngHeader& header) { seen = header; });
        EXPECT_TRUE(seen.indexed);
        EXPECT_EQ(seen.paletteEntries, c.entries);
        EXPECT_TRUE(image.asIndices);
        EXPECT_EQ(image.pixels, c.pixels);
        EXPECT_EQ(image.palette, greyRamp(c.entries));
        // The same file read for its colours: each index through the colour map.
        const platform::PngImage colours = decodePng(png, PngPixels::colours);
        ASSERT_FALSE(colours.asIndices);
        for (size_t p = 0; p < c.pixels.size(); ++p) {
            const PngColour expected = greyRamp(c.entries)[c.pixels[p]];
            EXPECT_EQ((PngColour{colours.pixels[3 * p], colours.pixels[3 * p + 1], colours.pixels[3 * p + 2]}),
                      expected);
        }
    }
}

TEST(PngImage, TheCallerRefusesOnTheHeaderBeforeAnyRowIsDecoded) {
    // 4000 × 4000 within libpng's limits, but not what the caller reads: the
    // refusal comes from the header, and the cut file's rows are never reached.
    Bytes png = withSize(platform::encodeIndexedPng(1, 1, Bytes{0}, greyRamp(1)), 4000, 4000);
    // Unrelated to PngError, so the test also shows that what the callback throws leaves decodePng
    // as it is.
    struct NotMine {};
    EXPECT_THROW(decodePng(png, PngPixels::colours,
                           [](const PngHeader& header) {
                               if (header.width != 1) throw NotMine{};
                           }),
                 NotMine);
    EXPECT_THROW(decodePng(png, PngPixels::colours), PngError) << "the rows are not in the file";
}

TEST(PngImage, VastClaimsAreRefusedBeforeAnythingOfThatSizeIsMade) {
    const Bytes small = platform::encodeIndexedPng(1, 1, Bytes{0}, greyRamp(1));
    struct Case {
        const char* what;
        Bytes file;
    };
    // The single row of 16 385 has few pixels in all, so its width alone must lead to the refusal.
    // The chunk cases carry 800 real bytes against a claim of 0x7fffffff.
    const Case cases[] = {
        {"a picture of 40 000 x 40 000", withSize(small, 40000, 40000)},
        {"a picture one row of 16 385", withSize(small, 16385, 1)},
        {"a text chunk claiming 2 GiB", withChunk(small, "tEXt", 0x7fffffff, std::string(800, 'a'))},
        {"a compressed text chunk claiming 2 GiB", withChunk(small, "zTXt", 0x7fffffff, std::string(800, 'a'))},
        {"a colour profile claiming 2 GiB", withChunk(small, "iCCP", 0x7fffffff, std::string(800, 'a'))},
        {"an unknown chunk claiming 2 GiB", withChunk(small, "vaSt", 0x7fffffff, std::string(800, 'a'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            decodePng(c.file, PngPixels::colours);
            ADD_FAILURE() << "decoded";
        } catch (const PngError& error) {
            // A message about memory would point to a failed allocation, that is, to a claim acted
            // on before it was refused.
            EXPECT_EQ(std::string(error.what()).find("memory"), std::string::npos) << error.what();
        }
    }
}

TEST(PngImage, BrokenFilesAreRefusedWithAReason) {
    const Bytes good = platform::encodeRgbPng(2, 2, std::array<uint32_t, 4>{1, 2, 3, 4});
    Bytes flipped = good;
    flipped[good.size() / 2] ^= 0xFF;
    // Nothing at all, another format's signature, a file cut short and one with a damaged byte in
    // the middle. The cut of 20 bytes removes the 12-byte end chunk and 8 bytes of the chunk
    // before it.
    const Bytes cases[] = {Bytes{}, Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0}, Bytes(good.begin(), good.end() - 20),
                           flipped};
    for (const Bytes& file : cases) {
        try {
            decodePng(file, PngPixels::colours);
            ADD_FAILURE() << "decoded " << file.size() << " bytes";
        } catch (const PngError& error) {
            EXPECT_FALSE(std::string(error.what()).empty());
        }
    }
}

}  // namespace
