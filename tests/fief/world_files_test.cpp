// Loading the five world files: what fills which table, the script file's
// entries, short and long memory images, and missing files.
#include <gtest/gtest.h>

#include <filesystem>

#include "fief/world_files.h"
#include "world_fixture.h"

namespace {

using namespace fief;
namespace fs = std::filesystem;
using fief_testing::writeFile;

// Builds a recognisable world in memory, has it written out as the five files, loads it into a
// second, fresh state and compares the two. Tests that need odd input first write the full valid
// set and then overwrite or remove one file, so the other four cannot cause the result. They mix
// dir.path() with bare file names, which works only while the scratch directory is the current
// one.
struct WorldFilesTest : ::testing::Test {
    fief_testing::ScratchDirectory dir;
    testing_support::TestHost host;
    platform::Machine m{host, moduleName};
    FiefState world, loaded;

    WorldFilesTest() {
        fief_testing::blankWorld(world);
        for (int i = 0; i < 768; ++i) world.worldPalette[size_t(i)] = int16_t(i % 64);
        for (int i = 0; i < 256; ++i) world.itemTable[size_t(i)] = int16_t(255 - i);
        fief_testing::put(world, 4, 5, {actor, 30, 3, 1});
        world.scripts[1] = std::string("\x01\x0c\x01\x00\xff", 5);
        world.scripts[3] = std::string(300, '\x1d');
        world.scripts[255] = "z";
    }
    std::string loadError() {
        return testing_support::errorOf([&] { loadWorld(m, loaded); });
    }
};

TEST_F(WorldFilesTest, TheFiveFilesFillTheirTables) {
    fief_testing::writeWorldFiles(dir.path(), world);
    loadWorld(m, loaded);
    EXPECT_EQ(loaded.worldPalette, world.worldPalette);
    EXPECT_EQ(loaded.tileImages, world.tileImages);
    EXPECT_EQ(loaded.itemTable, world.itemTable);
    EXPECT_EQ(loaded.scripts, world.scripts);
    EXPECT_EQ(loaded.worldMap, world.worldMap);
}

TEST_F(WorldFilesTest, ScriptLengthsOfZeroOr32768AndMoreAppendNothing) {
    fief_testing::writeWorldFiles(dir.path(), world);
    // Entries 0 … 4; the file ends inside entry 4, whose missing bytes read as 0.
    writeFile("WORLD.SCR", std::string("\x00\x80"
                                       "\xff\xff"
                                       "\x00\x00"
                                       "\x02\x00"
                                       "ab"
                                       "\x05\x00"
                                       "xy",
                                       14));
    loadWorld(m, loaded);
    EXPECT_EQ(loaded.scripts[0], "");
    EXPECT_EQ(loaded.scripts[1], "");
    EXPECT_EQ(loaded.scripts[2], "");
    EXPECT_EQ(loaded.scripts[3], "ab");
    EXPECT_EQ(loaded.scripts[4], std::string("xy\0\0\0", 5));
    // Past the end of the file the length itself reads as 0, so these entries stay empty.
    for (int n = 5; n < 256; ++n) EXPECT_EQ(loaded.scripts[size_t(n)], "") << n;
}

TEST_F(WorldFilesTest, AShortImageFillsTheStartOfItsTableAndALongOneIsRefused) {
    fief_testing::writeWorldFiles(dir.path(), world);
    writeFile("WORLD.INV", fief_testing::memoryImage(std::vector<uint8_t>{7, 0, 9, 1}));
    loadWorld(m, loaded);
    EXPECT_EQ(loaded.itemTable[0], 7);
    // Words are stored low byte first: 9 + 1 × 256 = 0x109.
    EXPECT_EQ(loaded.itemTable[1], 0x109);
    for (int i = 2; i < 256; ++i) ASSERT_EQ(loaded.itemTable[size_t(i)], 0) << i;

    // The table holds 768 words, 1536 bytes, so this image is one word too long.
    writeFile("WORLD.PAL", fief_testing::memoryImage(std::vector<uint8_t>(1538, 1)));
    loaded = FiefState{};
    EXPECT_EQ(loadError(), platform::msg::illegalFunctionCall);
}

TEST_F(WorldFilesTest, AMissingFileIsReportedAndNotCreated) {
    for (const char* name : {"WORLD.PAL", "WORLD.TIL", "WORLD.INV", "WORLD.SCR", "WORLD.000"}) {
        SCOPED_TRACE(name);
        // Written anew each round, because the round before removed one of the files.
        fief_testing::writeWorldFiles(dir.path(), world);
        fs::remove(name);
        EXPECT_EQ(loadError(), platform::msg::fileNotFound);
        EXPECT_FALSE(fs::exists(name));
        // Closes any file the failed load left open before the next round writes the set again.
        m.closeAll();
    }
}

}  // namespace
