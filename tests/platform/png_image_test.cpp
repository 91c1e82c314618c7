// The PNG module: what it encodes reads back pixel for pixel, an indexed
// image keeps its indices and reports its colour map's length, and a file
// that claims a vast picture or a vast chunk is refused before anything of
// that size is made.
#include "platform/png_image.h"

#include <gtest/gtest.h>
#include <zlib.h>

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

// The picture's data replaced: `rows` deflated as `level` and `strategy`
// say, then in the same stream `after` zeros. Given `damagedTail`, the rows
// end their own chunk and the zeros come in a second one whose checksum is
// wrong, which a reader notices only if it reads past the rows.
Bytes withPictureData(const Bytes& png, const Bytes& rows, size_t after, int level = 9,
                      int strategy = Z_DEFAULT_STRATEGY, bool damagedTail = false) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, 15, 8, strategy), Z_OK);
    Bytes data, out(1 << 20);
    const Bytes zeros(1 << 20, 0);
    auto feed = [&](const uint8_t* in, size_t size, int flush) {
        z.next_in = const_cast<uint8_t*>(in);
        z.avail_in = uInt(size);
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, flush);
            data.insert(data.end(), out.begin(), out.end() - z.avail_out);
        } while (z.avail_out == 0);
    };
    Bytes chunks;
    auto endChunk = [&](bool damaged) {
        Bytes chunk(8);
        putWord(chunk, 0, uint32_t(data.size()));
        std::copy_n("IDAT", 4, chunk.begin() + 4);
        chunk.insert(chunk.end(), data.begin(), data.end());
        chunk.resize(chunk.size() + 4);
        putWord(chunk, chunk.size() - 4, crcOf(&chunk[4], chunk.size() - 8) ^ (damaged ? 1 : 0));
        chunks.insert(chunks.end(), chunk.begin(), chunk.end());
        data.clear();
    };
    feed(rows.data(), rows.size(), damagedTail ? Z_FULL_FLUSH : Z_NO_FLUSH);
    if (damagedTail) endChunk(false);
    for (size_t left = after; left > 0; left -= std::min(left, zeros.size()))
        feed(zeros.data(), std::min(left, zeros.size()), Z_NO_FLUSH);
    feed(nullptr, 0, Z_FINISH);
    deflateEnd(&z);
    endChunk(damagedTail);
    // Everything up to the first data chunk, then the new ones, then the end.
    size_t at = 8;
    while (std::string(png.begin() + at + 4, png.begin() + at + 8) != "IDAT")
        at += 12 + ((size_t(png[at]) << 24) | (size_t(png[at + 1]) << 16) | (size_t(png[at + 2]) << 8) | png[at + 3]);
    Bytes file(png.begin(), png.begin() + at);
    file.insert(file.end(), chunks.begin(), chunks.end());
    file.insert(file.end(), png.end() - 12, png.end());
    return file;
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

// Only the rows the header promises are read: picture data that goes on
// after them (a few hundred kilobytes inflating to gigabytes) is never
// inflated, as a damaged chunk after the rows shows by going unnoticed, and
// rows coded as badly as an encoder may still read back.
TEST(PngImage, PictureDataIsReadOnlyAsFarAsTheRows) {
    constexpr int side = 64;
    Bytes indices(side * side);
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t(i * 2654435761u >> 24);
    const Bytes png = platform::encodeIndexedPng(side, side, indices, greyRamp(256));
    Bytes rows;  // each row its filter byte (none) and its pixels
    for (int y = 0; y < side; ++y) {
        rows.push_back(0);
        rows.insert(rows.end(), indices.begin() + y * side, indices.begin() + (y + 1) * side);
    }
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"rows stored uncompressed", withPictureData(png, rows, 0, 0)},
        {"rows in the fixed codes", withPictureData(png, rows, 0, 9, Z_FIXED)},
        {"a few bytes after the rows", withPictureData(png, rows, 100)},
        {"256 MiB after the rows", withPictureData(png, rows, size_t(256) << 20)},
        {"256 MiB after the rows in a damaged chunk",
         withPictureData(png, rows, size_t(256) << 20, 9, Z_DEFAULT_STRATEGY, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            const platform::PngImage image = decodePng(c.file, PngPixels::indicesWhereHeld);
            EXPECT_EQ(image.pixels, indices);
            EXPECT_EQ(image.palette.size(), 256u);
        } catch (const PngError& error) {
            ADD_FAILURE() << error.what();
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
