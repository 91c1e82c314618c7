// The three files: byte-exact round trips, the two slot layouts of a store,
// and files the editor never writes (odd modes, components out of range, a
// bank of the wrong size, missing or short files).
#include <gtest/gtest.h>

#include <string>

#include "limner_fixture.h"

namespace {

using namespace limner_testing;
using limner::LimnerState;

// Checks how the bank, the palette and the mode list travel between disk and LimnerState, and how
// a 12 × 12 frame is stored in its slot and shown from it. Tests that touch files first make a
// scratch folder, write a starter set there, sometimes alter it, then load or save by relative
// names and compare the state, the colour table, the preview pixels or the bytes on disk. The
// order of this array is shared: savedFiles returns the contents in it, and the tables extra and
// order further down are indexed by it, so they must change together.
const char* const editorFiles[] = {"SPRITES.NEW", "PALETTE.NEW", "VEXLOG.NEW"};

// A file that cannot be opened comes back as an empty vector rather than an error, so comparing
// two results also notices a file that is missing from one of them.
std::vector<Bytes> savedFiles() {
    std::vector<Bytes> files;
    for (const char* name : editorFiles) files.push_back(fileBytes(name));
    return files;
}

TEST(SpriteFiles, ColourSlotsEditTheirPaletteIndicesAndNothingBeyondTheTables) {
    // The pairs sit at the ends of three runs: slots 0 to 16 are their own index, 17 to 29 climb
    // by 16 from 32 to 224, and 30 to 44 climb by 1 from 240 to 254.
    const std::pair<int, int> slots[] = {{0, 0}, {1, 1}, {15, 15}, {16, 16}, {17, 32}, {29, 224}, {30, 240}, {44, 254}};
    for (const auto& [slot, index] : slots) EXPECT_EQ(limner::slotColour(slot), index) << "slot " << slot;
    LimnerState s;
    // The nearest numbers outside the 45 colour slots, 0 to 44; the loop below does the same for
    // the 204 frame slots.
    for (int outside : {-1, 45}) {
        EXPECT_EQ(testing_support::errorOf([&] { limner::slotColour(outside); }), "Illegal function call");
        EXPECT_EQ(testing_support::errorOf([&] { limner::colourSlot(s, outside); }), "Illegal function call");
    }
    for (int outside : {-1, 204}) {
        EXPECT_EQ(testing_support::errorOf([&] { limner::frameSlot(s, outside); }), "Illegal function call");
        EXPECT_EQ(testing_support::errorOf([&] { limner::frameMode(s, outside); }), "Illegal function call");
    }
}

TEST(SpriteFiles, StarterSetLoadedAndSavedUnchangedIsByteIdenticalTwice) {
    ScratchFolder folder;
    writeStarterSet();
    const std::vector<Bytes> starter = savedFiles();
    // Seven header bytes, then 204 slots of 154 bytes each: 204 × 154 = 31416.
    ASSERT_EQ(starter[0].size(), 7u + 31416u);

    testing_support::ScreenFixture f;
    LimnerState s;
    limner::loadEditorFiles(f.m, s);
    limner::saveEditorFiles(f.m, s);
    EXPECT_EQ(savedFiles(), starter);
    // Saving again from the same state shows that the first save left nothing changed in memory
    // that would reach the files.
    limner::saveEditorFiles(f.m, s);
    EXPECT_EQ(savedFiles(), starter);
}

TEST(SpriteFiles, StarterColoursAreTheDefaultTableAtEachSlotsIndex) {
    ScratchFolder folder;
    writeStarterSet();
    testing_support::ScreenFixture f;
    // Taken before loading, because loading sets the machine's colours and the defaults could not
    // be read afterwards.
    const platform::ColourTable before = f.m.colourTable();
    LimnerState s;
    limner::loadEditorFiles(f.m, s);
    for (int k = 1; k < limner::colourSlotCount; ++k) {
        const platform::PaletteEntry e = before.entry(limner::slotColour(k));
        EXPECT_EQ(s.colourSlots[k].red, e.red) << "slot " << k;
        EXPECT_EQ(s.colourSlots[k].blue, e.blue) << "slot " << k;
    }
    // Black is never loaded: index 0 keeps the mode's default; the fixed colours are the editor's.
    EXPECT_EQ(f.m.colourTable().entry(0).red, 0);
    // Entries 17 and 21 lie between the index of slot 16, which is 16, and that of slot 17, which
    // is 32, so no palette record supplies them.
    EXPECT_EQ(f.m.colourTable().entry(21).blue, 60);
    EXPECT_EQ(f.m.colourTable().entry(17).green, 30);
}

// One mode's slot layout. The image is a 4-byte header and 144 pixel bytes, so it covers 148 bytes
// from imageAt.
struct StoreCase {
    int16_t mode;
    int imageAt;                 // byte of the slot where the 12 × 12 image lands
    std::vector<int> untouched;  // bytes a store never writes
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StoreCase.
void PrintTo(const StoreCase& c, std::ostream* os) { *os << "mode " << c.mode; }

class StoreLayout : public ::testing::TestWithParam<StoreCase> {};

// Draws into the preview of frame 2, stores it, and compares the slot with the screen. The mode is
// set directly in the state, so the starter set's own mode for this slot plays no part.
TEST_P(StoreLayout, WritesTheLayoutOfItsModeAndKeepsTheRest) {
    const StoreCase c = GetParam();
    EditorFixture f;
    const int n = limner::slotIndex(3, 2);
    f.s.editor.page = 3;
    f.s.editor.frame = 2;
    f.s.frameModes[n] = c.mode;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(limner::frameSlot(f.s, n).data());
    // A filler that the drawing does not use, colours 1 to 12 on 0, so a byte still holding 0xAB
    // afterwards was not written.
    std::fill_n(bytes, limner::slotBytes, uint8_t(0xAB));
    // Frame 2's preview starts at x 161, y 11 + 20 × 2 = 51. As 5 and 12 share no factor, each row
    // and column gets exactly one point, in its own colour: i = 1 lands in row 5 with colour 2.
    // Swapped axes or a shifted row would therefore show.
    for (int i = 0; i < 12; ++i) f.m.plotPoint(int16_t(161 + i), int16_t(51 + (i * 5) % 12), int16_t(1 + i));

    limner::storeCurrentFrame(f.m, f.s);

    // The header's first word is the width in bits, 12 pixels × 8 = 96, and the second the height
    // in rows. Words are two bytes, so byte 6 is word 3.
    EXPECT_EQ(slotWord(f.s, n, c.imageAt / 2), 96);
    EXPECT_EQ(slotWord(f.s, n, c.imageAt / 2 + 1), 12);
    EXPECT_EQ(f.slotImage(n, c.imageAt), f.preview(2));
    for (int at : c.untouched) EXPECT_EQ(slotByte(f.s, n, at), 0xAB) << "byte " << at;
    if (c.mode == limner::triggered) {
        // Triggered puts a one-pixel image before the real one: 8 bits wide, 1 row high, its pixel
        // in byte 4. Byte 5 only fills up the word, which is why it is listed as untouched.
        EXPECT_EQ(slotWord(f.s, n, 0), 8);
        EXPECT_EQ(slotWord(f.s, n, 1), 1);
        EXPECT_EQ(slotByte(f.s, n, 4), 0);  // screen pixel (319, 199)
    }
}

// Continual fills bytes 0 to 147 and leaves the last six of the slot. Triggered starts at 6 and
// ends at 6 + 148 = 154, the end of the slot.
INSTANTIATE_TEST_SUITE_P(BothModes, StoreLayout,
                         ::testing::Values(StoreCase{limner::continual, 0, {148, 149, 150, 151, 152, 153}},
                                           StoreCase{limner::triggered, 6, {5}}),
                         [](const auto& info) {
                             return info.param.mode == limner::continual ? "Continual" : "Triggered";
                         });

// A starter set changed in memory before it is written.
template <class Change>
void writeChangedStarterSet(Change change) {
    testing_support::TestHost host;
    platform::Machine m{host, limner::moduleName};
    LimnerState s;
    limner::makeStarterSet(s);
    // Runs after the set is made, so the change wins over the starter values, and the normal save
    // then writes it. A test can thus get odd values into files whose format is still correct.
    change(s);
    limner::saveEditorFiles(m, s);
}

// Follows mode 7, neither Continual nor Triggered, through showing, storing, toggling and saving.
// Slot 0 must keep its bytes throughout.
TEST(SpriteFiles, AnOddModeIsShownFromByteSixNeverStoredAndSavedAsItWas) {
    std::array<uint8_t, 144> image{};
    image.fill(5);
    EditorFixture f([&] {
        writeChangedStarterSet([&](LimnerState& s) {
            s.frameModes[0] = 7;
            limner::writeSlotImage(s, 0, 7, image);
        });
    });
    EXPECT_EQ(f.preview(0), image);
    // Slot 0 opens the bank, so its bytes are the first slotBytes of the table.
    const Bytes before(reinterpret_cast<uint8_t*>(f.s.frameBank.data()),
                       reinterpret_cast<uint8_t*>(f.s.frameBank.data()) + limner::slotBytes);
    // Changes the preview's top left pixel from 5 to 9. Without a difference between screen and
    // slot, a store that wrongly took place could go unnoticed.
    f.m.plotPoint(161, 11, 9);
    limner::storeCurrentFrame(f.m, f.s);
    for (int at = 0; at < limner::slotBytes; ++at) EXPECT_EQ(slotByte(f.s, 0, at), before[at]) << "byte " << at;

    // The name's field on the page label (row 19, columns 27..38) is blank.
    for (int x = 8 * 26; x < 8 * 38; ++x)
        for (int y = 8 * 18; y < 8 * 19; ++y) ASSERT_EQ(f.pixel(x, y), 0) << x << "," << y;

    // The toggle gives 1 − 7, another odd mode: the image stays where it is.
    f.type({"t", "j", "0", "0"});
    EXPECT_EQ(f.s.frameModes[0], -6);
    for (int at = 0; at < limner::slotBytes; ++at) EXPECT_EQ(slotByte(f.s, 0, at), before[at]) << "byte " << at;
    EXPECT_EQ(f.preview(0), image);
    // A second toggle takes the mode back, 1 − (−6) = 7, which is the value expected on the first
    // line of the saved file.
    f.type({"T"});

    limner::saveEditorFiles(f.m, f.s);
    // Each mode is one digit with a carriage return and line feed: 3 bytes for the 7 and 3 for
    // each of the other 203.
    EXPECT_EQ(fileBytes("VEXLOG.NEW").size(), 3u + 203u * 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(fileBytes("VEXLOG.NEW").data()), 3), "7\r\n");
}

TEST(SpriteFiles, ASlotWithoutATwelveByTwelveImageWhereItsModeKeepsItShowsEmpty) {
    std::array<uint8_t, 144> image{};
    image.fill(6);
    EditorFixture f([&] {
        writeChangedStarterSet([&](LimnerState& s) {
            // Triggered, but laid out as Continual (an older editor's toggle without a store)
            limner::writeSlotImage(s, 0, limner::continual, image);
            // The reader now looks for a header at byte 6, inside the pixels, and finds two words
            // of 0x0606 = 1542 instead of 96 and 12.
            s.frameModes[0] = limner::triggered;
            // a header that would reach far beyond the slot and over the screen
            limner::frameSlot(s, 1)[0] = 8 * 300;
            limner::frameSlot(s, 1)[1] = 150;
        });
    });
    const std::array<uint8_t, 144> empty{};
    EXPECT_EQ(f.preview(0), empty);
    EXPECT_EQ(f.preview(1), empty);
    // Frame 1's preview covers x 161 to 172 and y 31 to 42. This point is to its right, where an
    // image 300 pixels wide would reach.
    EXPECT_EQ(f.pixel(180, 40), 0) << "nothing was pasted beside the preview";
}

TEST(SpriteFiles, TheLowestModeAFileCanHoldIsKeptByTheToggle) {
    // 1 - mode leaves 16 bits for both; the next one up has an opposite.
    const std::pair<int16_t, int16_t> cases[] = {
        {INT16_MIN, INT16_MIN}, {INT16_MIN + 1, INT16_MIN + 1}, {INT16_MIN + 2, INT16_MAX}};
    // 1 − (−32768) = 32769 and 1 − (−32767) = 32768 both exceed 32767, so the mode stays; 1 −
    // (−32766) = 32767 just fits.
    for (const auto& [mode, toggled] : cases) {
        EditorFixture f([mode] { writeChangedStarterSet([mode](LimnerState& s) { s.frameModes[0] = mode; }); });
        // No value means that the run is still going: the toggle must not end it with an error.
        EXPECT_EQ(f.type({"t", "k"}), std::nullopt) << mode;
        EXPECT_EQ(f.s.frameModes[0], toggled) << mode;
    }
}

TEST(SpriteFiles, ComponentsOutsideTheirRangeAreClampedOnLoading) {
    ScratchFolder folder;
    writeStarterSet();
    std::string palette = "70,-5,63\r\n";
    // Records for slots 2 to 44 complete the palette, since a file with too few records ends the
    // load with an error.
    for (int k = 2; k < limner::colourSlotCount; ++k) palette += "1,2,3\r\n";
    writeFile("PALETTE.NEW", palette);
    testing_support::ScreenFixture f;
    LimnerState s;
    limner::loadEditorFiles(f.m, s);
    EXPECT_EQ(s.colourSlots[1].red, 63);
    EXPECT_EQ(s.colourSlots[1].green, 0);
    // The clamped values must reach the machine's colour table as well as the editor's own; slot 1
    // is palette index 1.
    const platform::PaletteEntry e = f.m.colourTable().entry(1);
    EXPECT_EQ(e.red, 63);
    EXPECT_EQ(e.green, 0);
    EXPECT_EQ(e.blue, 63);
    // The last record landed in the last slot, so the out-of-range values did not shift the
    // reading.
    EXPECT_EQ(s.colourSlots[44].blue, 3);
}

// What follows the numbers and bytes the editor reads is not read, and a save
// writes the files in the editor's own format: the bank, 44 colours, 204 modes.
TEST(SpriteFiles, LongerFilesLoadAsFarAsTheTablesGoAndSaveInTheEditorsFormat) {
    ScratchFolder folder;
    writeStarterSet();
    const std::vector<Bytes> starter = savedFiles();
    // One tail per file, in the order of editorFiles: stray bytes after the bank, a 45th colour,
    // and two modes beyond the 204.
    const std::string extra[] = {std::string("\x0b\xad\x1a", 3), "9,9,9\r\n", "1\r\n7\r\n"};
    for (size_t f = 0; f < std::size(editorFiles); ++f)
        writeFile(editorFiles[f], std::string(starter[f].begin(), starter[f].end()) + extra[f]);
    testing_support::ScreenFixture fixture;
    LimnerState s, made;
    // Built in memory without reading a file, so it is an independent measure of what loading
    // should give.
    limner::makeStarterSet(made);
    limner::loadEditorFiles(fixture.m, s);
    EXPECT_EQ(s.frameBank, made.frameBank);
    EXPECT_EQ(s.frameModes, made.frameModes);
    for (int k = 1; k < limner::colourSlotCount; ++k) {
        const limner::ColourSlot &got = s.colourSlots[k], &want = made.colourSlots[k];
        EXPECT_TRUE(got.red == want.red && got.green == want.green && got.blue == want.blue) << "slot " << k;
    }
    limner::saveEditorFiles(fixture.m, s);
    EXPECT_EQ(savedFiles(), starter);
}

// A save that meets a file it may not replace (read-only, or a folder in its
// place) ends the run with its report; the files written before it are
// complete, it and the ones after it are as they were.
TEST(SpriteFiles, ASaveRefusedByOneFileKeepsItAndTheFilesAfterIt) {
    for (size_t refused = 0; refused < std::size(editorFiles); ++refused) {
        for (bool folderInItsPlace : {false, true}) {
            SCOPED_TRACE(std::string(editorFiles[refused]) + (folderInItsPlace ? " is a folder" : " is read-only"));
            // Made anew for each of the six combinations, so a read-only file or a folder left by
            // one cannot disturb the next.
            ScratchFolder folder;
            writeStarterSet();
            testing_support::ScreenFixture f;
            LimnerState s;
            limner::loadEditorFiles(f.m, s);
            // One change for each of the three files, so that old and new contents can be told
            // apart in all of them.
            s.colourSlots[1].red = 7;
            s.frameModes[5] = limner::triggered;
            s.frameBank[100] = 0x0909;
            // What each file holds before and after a save that succeeds.
            const std::vector<Bytes> before = savedFiles();
            limner::saveEditorFiles(f.m, s);
            const std::vector<Bytes> after = savedFiles();
            // Puts the old contents back after the trial save, so the refused save starts from
            // them with the changes still in memory.
            for (size_t n = 0; n < before.size(); ++n)
                writeFile(editorFiles[n], std::string(before[n].begin(), before[n].end()));

            const char* name = editorFiles[refused];
            if (folderInItsPlace) {
                fs::remove(name);
                fs::create_directory(name);
                // The folder is not empty, and its file shows afterwards whether the save
                // disturbed what was inside.
                writeFile(fs::path(name) / "inside", "kept");
            } else {
                fs::permissions(name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            }
            EXPECT_EQ(testing_support::errorOf([&] { limner::saveEditorFiles(f.m, s); }),
                      platform::msg::pathFileAccessError);
            f.m.discardAll();
            // The save writes PALETTE.NEW, then SPRITES.NEW, then VEXLOG.NEW.
            const size_t order[] = {1, 0, 2};  // position in the save of editorFiles[n]
            for (size_t n = 0; n < std::size(editorFiles); ++n) {
                // A folder has no bytes of its own to compare, so the file within it is checked
                // instead.
                if (n == refused && folderInItsPlace) {
                    EXPECT_EQ(fileBytes(fs::path(name) / "inside"), Bytes({'k', 'e', 'p', 't'}));
                    continue;
                }
                // With SPRITES.NEW refused, position 1, only PALETTE.NEW at 0 holds new contents.
                // With PALETTE.NEW refused none does, and with VEXLOG.NEW refused both others do.
                const bool written = order[n] < order[refused];
                EXPECT_EQ(fileBytes(editorFiles[n]), written ? after[n] : before[n]) << editorFiles[n];
            }
        }
    }
}

// The header of a memory image whose length field says `length`, followed by that many bytes.
std::string memoryImage(int length) {
    // The length goes in low byte first: 31416 is 0x7AB8, so B8 and then 7A. Two bytes hold at
    // most 65535.
    std::string header = {char(0xFD), 0x48, 0x1C, 0x36, 0x00, char(length & 0xFF), char(length >> 8)};
    return header.append(size_t(length), '\0');
}

// Empty contents stand for removing the file, so a file that exists with zero bytes cannot be
// expressed here.
struct BadFilesCase {
    const char* what;
    const char* name;  // the file replaced or, with no contents, removed
    std::string contents;
    const char* message;
    const char* detail = nullptr;  // checked where given
};

void PrintTo(const BadFilesCase& c, std::ostream* os) { *os << c.what; }

class BadFiles : public ::testing::TestWithParam<BadFilesCase> {};

TEST_P(BadFiles, EndTheStartWithTheirReport) {
    const BadFilesCase c = GetParam();
    ScratchFolder folder;
    writeStarterSet();
    if (c.contents.empty())
        fs::remove(c.name);
    else
        writeFile(c.name, c.contents);
    testing_support::ScreenFixture f;
    LimnerState s;
    // A pattern put in before loading, so that even a partly copied bank would show.
    s.frameBank.fill(0x1234);
    const platform::MachineError error = testing_support::failureOf([&] { limner::loadEditorFiles(f.m, s); });
    EXPECT_EQ(error.message, c.message) << c.what;
    if (c.detail) {
        EXPECT_EQ(error.detail, c.detail);
    }
    if (std::string(c.name) == "SPRITES.NEW") {
        EXPECT_TRUE(std::all_of(s.frameBank.begin(), s.frameBank.end(), [](int16_t w) { return w == 0x1234; }))
            << c.what << ": a refused bank leaves the table as it was";
        // A removed bank must still be absent after the failed load, and a replaced one still
        // present.
        EXPECT_EQ(fs::exists("SPRITES.NEW"), !c.contents.empty()) << c.what << ": nothing is created";
    }
}

// The two wrong lengths have headers that agree with their bodies, so the size itself is refused.
// The cut bank announces 31416 bytes but has 31000, so it fails only while being read. In the last
// case 43 × 7 = 301 characters follow the end-of-file byte, as many as the 43 lacking records
// would take, yet reading stops at that byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFiles,
    ::testing::Values(BadFilesCase{"no bank", "SPRITES.NEW", "", "File not found"},
                      BadFilesCase{"no palette", "PALETTE.NEW", "", "File not found"},
                      BadFilesCase{"no modes", "VEXLOG.NEW", "", "File not found"},
                      BadFilesCase{"a body one byte short", "SPRITES.NEW", memoryImage(31415), "Illegal function call",
                                   "SPRITES.NEW: its header gives a body of 31415 bytes; a frame bank is 31416"},
                      BadFilesCase{"a body one byte long", "SPRITES.NEW", memoryImage(31417), "Illegal function call"},
                      BadFilesCase{"less than a header", "SPRITES.NEW", std::string("\xFD\0\0", 3),
                                   "Input past end of file",
                                   "SPRITES.NEW: the file holds 3 bytes, less than its 7-byte header"},
                      BadFilesCase{"one record of 44", "PALETTE.NEW", "1,2,3\r\n", "Input past end of file"},
                      BadFilesCase{"two modes of 204", "VEXLOG.NEW", "0\r\n1\r\n", "Input past end of file"},
                      BadFilesCase{"a bank cut short of its length field", "SPRITES.NEW",
                                   memoryImage(31416).substr(0, 7 + 31000), "Input past end of file"},
                      BadFilesCase{"a component beyond 16 bits", "PALETTE.NEW", "99999,0,0\r\n", "Overflow"},
                      BadFilesCase{"a mode beyond 16 bits", "VEXLOG.NEW", "40000\r\n", "Overflow"},
                      BadFilesCase{"an end-of-file byte after the first record", "PALETTE.NEW",
                                   "1,2,3\r\n\x1a" + std::string(43 * 7, '1'), "Input past end of file"}),
    [](const auto& info) { return caseName(info.param.what); });

}  // namespace
