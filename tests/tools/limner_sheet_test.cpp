// The sprite sheet's round trip: any bank through export and import comes
// back byte for byte, an edited sheet changes the frames it touched and no
// other byte, an RGB sheet is read by colour and refused only at a colour the
// editor lacks, and a sheet claiming a vast picture is refused on its header.
#include "tools/limner_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "limner/sprite_files.h"
#include "platform/png_image.h"
#include "support/scratch_directory.h"
#include "support/test_host.h"

namespace {

using Bytes = std::vector<uint8_t>;
using limner_sheet::SheetError;
using platform::PngPixels;

Bytes fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

struct BankKind {
    bool editorColoursOnly = false;  // frames of black and the 44 slots only, each slot a colour of its own
};

// A random set of the editor's three files: every byte of every slot random
// but the image header where the slot's mode keeps it, modes 0, 1 and odd
// values, random colours.
void writeRandomFiles(std::mt19937& random, BankKind kind = {}) {
    std::vector<int16_t> modes(limner::slotCount);
    std::string modeText;
    for (int16_t& mode : modes) {
        const int16_t odd[] = {0, 1, 0, 1, 7, -3};
        mode = odd[random() % 6];
        modeText += std::to_string(mode) + "\r\n";
    }
    writeText(limner::modesFile, modeText);

    std::string paletteText;
    for (int k = 1; k < limner::colourSlotCount; ++k) {
        // Distinct colours where asked: slot k's red is k, so no two slots and no slot and black agree.
        const int red = kind.editorColoursOnly ? k : int(random() % 64);
        paletteText +=
            std::to_string(red) + "," + std::to_string(random() % 64) + "," + std::to_string(random() % 64) + "\r\n";
    }
    writeText(limner::paletteFile, paletteText);

    Bytes file{0xFD, 0x48, 0x1C, 54, 0, uint8_t(limner::bankBytes & 0xFF), uint8_t(limner::bankBytes >> 8)};
    for (int n = 0; n < limner::slotCount; ++n) {
        Bytes slot(limner::slotBytes);
        for (uint8_t& b : slot) b = uint8_t(random());
        const size_t image = 2 * limner::imageWord(modes[n]);
        const uint8_t header[] = {96, 0, 12, 0};
        std::copy(std::begin(header), std::end(header), slot.begin() + image);
        if (kind.editorColoursOnly)
            for (size_t p = 0; p < 144; ++p) slot[image + 4 + p] = uint8_t(limner::slotColour(int(random() % 45)));
        file.insert(file.end(), slot.begin(), slot.end());
    }
    writeFile(limner::spritesFile, file);
}

// An editor on the files of the working folder, loaded as at start-up.
struct Editor {
    testing_support::ScreenFixture screen;
    limner::LimnerState s;
    Editor() { limner::loadEditorFiles(screen.m, s); }
    Bytes exportSheet() { return limner_sheet::exportSheet(screen.m, s); }
    // Imports and saves the bank; the frames changed.
    int import(const Bytes& png) {
        const int changed = limner_sheet::importSheet(screen.m, s, png, "sheet.png");
        limner::saveFrameBank(screen.m, s);
        return changed;
    }
};

TEST(LimnerSheet, AnyBankComesBackByteForByte) {
    testing_support::ScratchDirectory scratch;
    std::mt19937 random(1225);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        writeRandomFiles(random);
        const Bytes before = fileBytes(limner::spritesFile);
        const Bytes sheet = Editor().exportSheet();
        EXPECT_EQ(Editor().import(sheet), 0);
        ASSERT_EQ(fileBytes(limner::spritesFile), before);
    }
}

// The sheet as an editor that keeps its colour map saves it: indices changed.
TEST(LimnerSheet, AnEditedIndexedSheetChangesTheFramesItTouchedAndNoOtherByte) {
    testing_support::ScratchDirectory scratch;
    std::mt19937 random(7);
    writeRandomFiles(random);
    const Bytes before = fileBytes(limner::spritesFile);
    platform::PngImage sheet = platform::decodePng(Editor().exportSheet(), PngPixels::indicesWhereHeld);
    // Slot 0's pixel (0, 0), slot 5's pixel (11, 11) (page 1, frame 1) and two pixels of slot 203,
    // each given the next index (255 wraps to 0).
    struct Edit {
        int slot, x, y;
    };
    const Edit edits[] = {{0, 0, 0}, {5, 11, 11}, {203, 3, 4}, {203, 4, 4}};
    auto at = [](const Edit& e) { return size_t(12 * (e.slot / 4) + e.y) * 48 + 12 * (e.slot % 4) + e.x; };
    for (const Edit& e : edits) sheet.pixels[at(e)] = uint8_t(sheet.pixels[at(e)] + 1);
    const Bytes edited = platform::encodeIndexedPng(48, 612, sheet.pixels, sheet.palette);
    EXPECT_EQ(Editor().import(edited), 3);

    const Bytes after = fileBytes(limner::spritesFile);
    Editor check;
    for (const Edit& e : edits) {
        std::array<uint8_t, 144> image{};
        ASSERT_TRUE(limner::readSlotImage(check.s, e.slot, image));
        EXPECT_EQ(image[12 * e.y + e.x], sheet.pixels[at(e)]) << "slot " << e.slot;
    }
    for (int n = 0; n < limner::slotCount; ++n) {
        if (n == 0 || n == 5 || n == 203) continue;
        const size_t from = 7 + size_t(n) * limner::slotBytes;
        EXPECT_TRUE(std::equal(before.begin() + from, before.begin() + from + limner::slotBytes, after.begin() + from))
            << "slot " << n << " was not edited but changed";
    }
}

// An RGB sheet: the exported sheet's colours, as a tool that drops the colour map writes it.
Bytes asRgb(const Bytes& png) {
    const platform::PngImage sheet = platform::decodePng(png, PngPixels::colours);
    std::vector<uint32_t> rgb;
    for (size_t p = 0; p < sheet.pixels.size(); p += 3)
        rgb.push_back(uint32_t(sheet.pixels[p]) << 16 | uint32_t(sheet.pixels[p + 1]) << 8 | sheet.pixels[p + 2]);
    return platform::encodeRgbPng(48, 612, rgb);
}

TEST(LimnerSheet, AnRgbSheetIsReadByColourAndRefusedOnlyAtAColourTheEditorLacks) {
    testing_support::ScratchDirectory scratch;
    std::mt19937 random(11);
    writeRandomFiles(random, {.editorColoursOnly = true});
    const Bytes before = fileBytes(limner::spritesFile);
    const Bytes rgb = asRgb(Editor().exportSheet());
    EXPECT_EQ(Editor().import(rgb), 0);
    EXPECT_EQ(fileBytes(limner::spritesFile), before);

    // Two pixels of a colour no slot shows: the first in reading order is named.
    platform::PngImage sheet = platform::decodePng(rgb, PngPixels::colours);
    std::vector<uint32_t> pixels;
    for (size_t p = 0; p < sheet.pixels.size(); p += 3)
        pixels.push_back(uint32_t(sheet.pixels[p]) << 16 | uint32_t(sheet.pixels[p + 1]) << 8 | sheet.pixels[p + 2]);
    pixels[30 * 48 + 5] = pixels[31 * 48 + 2] = 0x010203;  // red 1 of 255 is no 6-bit component's shade
    const Bytes foreign = platform::encodeRgbPng(48, 612, pixels);
    Editor e;
    try {
        e.import(foreign);
        ADD_FAILURE() << "a foreign colour was taken";
    } catch (const SheetError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "sheet.png: pixel (5, 30) is #010203, which is neither black nor one of the editor's 44 colours; "
                  "nothing was written");
    }
    EXPECT_EQ(fileBytes(limner::spritesFile), before);
}

// A palette image whose colour map a tool rewrote (reordered, shortened):
// each index is taken by the colour it now shows.
TEST(LimnerSheet, AnIndexedSheetWithARewrittenColourMapIsReadByColour) {
    testing_support::ScratchDirectory scratch;
    std::mt19937 random(13);
    writeRandomFiles(random, {.editorColoursOnly = true});
    const Bytes before = fileBytes(limner::spritesFile);
    platform::PngImage sheet = platform::decodePng(Editor().exportSheet(), PngPixels::indicesWhereHeld);
    // The 45 colours in use, in reverse order of first use, and nothing else.
    std::vector<platform::PngColour> palette;
    std::vector<int> newIndex(256, -1);
    for (uint8_t& p : sheet.pixels) {
        if (newIndex[p] < 0) {
            newIndex[p] = int(palette.size());
            palette.push_back(sheet.palette[p]);
        }
        p = uint8_t(newIndex[p]);
    }
    std::reverse(palette.begin(), palette.end());
    for (uint8_t& p : sheet.pixels) p = uint8_t(palette.size() - 1 - p);
    ASSERT_LT(palette.size(), 64u);
    EXPECT_EQ(Editor().import(platform::encodeIndexedPng(48, 612, sheet.pixels, palette)), 0);
    EXPECT_EQ(fileBytes(limner::spritesFile), before);
}

// The header's width and height rewritten, with its checksum.
Bytes withSize(Bytes png, uint32_t width, uint32_t height) {
    auto put = [&](size_t at, uint32_t word) {
        for (int i = 0; i < 4; ++i) png[at + i] = uint8_t(word >> (24 - 8 * i));
    };
    put(16, width);
    put(20, height);
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 12; i < 29; ++i) {
        crc ^= png[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    put(29, ~crc);
    return png;
}

TEST(LimnerSheet, SheetsOfAnotherSizeAreRefusedOnTheHeader) {
    testing_support::ScratchDirectory scratch;
    std::mt19937 random(17);
    writeRandomFiles(random);
    const Bytes before = fileBytes(limner::spritesFile);
    const Bytes sheet = Editor().exportSheet();
    struct Case {
        uint32_t width, height;
        std::string message;
    };
    // 40 000 × 40 000 claimed by a file of a few kilobytes: refused before a row is decoded.
    const Case cases[] = {
        {40000, 40000, "not a readable PNG file (the picture is 40000 x 40000 pixels, more than 16384 on a side)"},
        {4000, 4000, "the sheet is 4000 x 4000 pixels, a sheet of 204 frames is 48 x 612"},
        {48, 600, "the sheet is 48 x 600 pixels, a sheet of 204 frames is 48 x 612"},
        {49, 612, "the sheet is 49 x 612 pixels, a sheet of 204 frames is 48 x 612"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Editor e;
        try {
            e.import(withSize(sheet, c.width, c.height));
            ADD_FAILURE() << "imported";
        } catch (const SheetError& error) {
            EXPECT_EQ(std::string(error.what()), "sheet.png: " + c.message);
        }
    }
    EXPECT_THROW(Editor().import(Bytes(sheet.begin(), sheet.begin() + sheet.size() / 2)), SheetError);
    EXPECT_EQ(fileBytes(limner::spritesFile), before);
}

}  // namespace
