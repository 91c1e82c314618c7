// dump then build gives back the world files byte for byte, for worlds of
// every odd shape the formats allow and for the demo world.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "fief/source/world_dirs.h"
#include "fief/world_format.h"
#include "world_source_fixture.h"

namespace {

using namespace world_testing;

// World files are taken through the whole chain, from bytes to model to source files and back, and
// must come out unchanged. The input comes from a table of small alterations to a plain world,
// from random bytes, from the demo world and from folders on disk. The comparison is always with
// the bytes that went in, so a source that loses even a meaningless byte fails. The tests share no
// state.
WorldFiles roundTrip(const WorldFiles& files) { return encodeWorld(parseSource(emitSource(decodeWorld(files)))); }

// Each file is compared on its own, so a failure names the file, and a difference in one does not
// hide those in the others.
void expectRoundTrip(const WorldFiles& files, const std::string& what) {
    const WorldFiles back = roundTrip(files);
    for (int f = 0; f < 4; ++f) EXPECT_EQ(back.images[f], files.images[f]) << what << ": " << imageFileNames[f];
    EXPECT_EQ(back.scripts, files.scripts) << what << ": WORLD.SCR";
}

// Writes a word with the low byte first: 32768 becomes 00 80. Both bytes must already exist, as
// nothing is made longer here.
void setWord(Bytes& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

struct OddWorld {
    std::string what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*change)(WorldFiles&);
};

const OddWorld oddWorlds[] = {
    {"a plain world", [](WorldFiles&) {}},
    {"scripts that are not byte code", [](WorldFiles& f) { f.scripts = Bytes(600, 0xEE); }},
    {"operands cut off by the script's end",
     [](WorldFiles& f) {
         f.scripts = {3, 0, fief::setCell, 4, 5};  // script 0: setCell with 2 of its 6 operands
         // Script 0 takes 2 + 3 bytes and the other 255 have only a length field of zero, 510
         // bytes: 515 in all, which is what the sum gives.
         f.scripts.resize(3 + 2 * 256 - 2 + 2, 0);
     }},
    {"unknown operation codes and labels everywhere",
     [](WorldFiles& f) {
         Bytes s = {0, 14, 31, 98, 100, 255, 12, 12, 99, 99, 23};
         // The length field of script 0. Its high byte can be zero because the script has just 11
         // bytes.
         f.scripts = {uint8_t(s.size()), 0};
         f.scripts.insert(f.scripts.end(), s.begin(), s.end());
         f.scripts.resize(f.scripts.size() + 2 * 255, 0);
     }},
    {"a text with quotes, backslashes, control bytes and trailing blanks",
     [](WorldFiles& f) {
         std::string script(1, char(fief::showText));
         script += "\"a\\b\x01\xff  end   ";
         // One operation byte and 30 bytes of text make 31, so the first showText is whole and
         // ends in blanks that must not be lost.
         script.resize(31, ' ');
         script += char(fief::showText);  // a second one cut off
         const Bytes s(script.begin(), script.end());
         f.scripts = {uint8_t(s.size()), 0};
         f.scripts.insert(f.scripts.end(), s.begin(), s.end());
         f.scripts.resize(f.scripts.size() + 2 * 255, 0);
     }},
    {"script lengths of 32768 and above",
     [](WorldFiles& f) {
         // A script with such a length counts as empty, so the next length field follows at once,
         // at byte 2.
         setWord(f.scripts, 0, 32768);
         setWord(f.scripts, 2, 0xFFFF);
     }},
    {"bytes after the 256th script",
     [](WorldFiles& f) {
         f.scripts.insert(f.scripts.end(), {1, 2, 3, 0xFD});
     }},
    {"WORLD.SCR ending inside a length field", [](WorldFiles& f) { f.scripts = {5, 0, 1, 2, 3, 4, 5, 9}; }},
    {"WORLD.SCR ending inside a script", [](WorldFiles& f) { f.scripts = {0, 0, 200, 0, fief::stepUp, 7}; }},
    {"an empty WORLD.SCR", [](WorldFiles& f) { f.scripts.clear(); }},
    {"headers with other marks, segments and offsets",
     [](WorldFiles& f) {
         for (Bytes& b : f.images) {
             // An image header has 7 bytes: one for the mark, then words at 1, 3 and 5 for
             // segment, offset and length.
             b[0] = 0x12;
             setWord(b, 1, 0xA000);
             setWord(b, 3, 54);
         }
     }},
    {"length fields smaller and larger than the tables",
     [](WorldFiles& f) {
         // Only the length fields change and the bodies keep their size, so the source has to
         // carry a length that does not fit the data.
         setWord(f.images[paletteFile], 5, 3);
         setWord(f.images[mapFile], 5, 0xFFFF);
     }},
    {"bodies cut short, at odd bytes too",
     [](WorldFiles& f) {
         // 101 bytes are 50 words and half of another. The tile file loses the last byte of its
         // first 104-byte tile, and the map keeps only its header.
         f.images[paletteFile].resize(7 + 101);
         f.images[tileFile].resize(7 + 103);
         f.images[mapFile].resize(7);
     }},
    {"trailing bytes after the tables",
     [](WorldFiles& f) {
         for (Bytes& b : f.images) b.insert(b.end(), 40, 0x5A);
     }},
    {"files shorter than a header, and empty ones",
     [](WorldFiles& f) {
         // Three bytes do not fill the 7-byte header, so there is no table to read at all.
         f.images[paletteFile] = {0xFD, 1, 2};
         f.images[itemFile].clear();
     }},
    {"palette values outside 0 … 63",
     [](WorldFiles& f) {
         setWord(f.images[paletteFile], 7, 64);
         setWord(f.images[paletteFile], 9, 0xFFFF);
         // The palette has 768 words, so its last one starts at byte 1534 of the table.
         setWord(f.images[paletteFile], 7 + 1534, 0x8000);
     }},
    {"tile headers other than 80 × 10",
     [](WorldFiles& f) {
         setWord(f.images[tileFile], 7, 160);
         // Each tile takes 104 bytes, so this is the second header word of tile 255, the last.
         setWord(f.images[tileFile], 7 + 104 * 255 + 2, 0);
     }},
    {"more distinct cells than a legend has characters",
     [](WorldFiles& f) {
         // The map has 34 × 22 = 748 cells, so the writing starts after the first 748 words. The
         // values 1000 to 1299 are all different.
         for (int i = 0; i < 300; ++i) setWord(f.images[mapFile], 7 + 2 * (748 + i), uint16_t(1000 + i));
     }},
};

TEST(WorldRoundTrip, OddWorldsComeBackByteForByte) {
    for (const OddWorld& odd : oddWorlds) {
        // A new world for each entry, so no change carries over into the next.
        WorldFiles files = encodeWorld(plainWorld());
        odd.change(files);
        expectRoundTrip(files, odd.what);
    }
}

TEST(WorldRoundTrip, RandomBytesComeBackByteForByte) {
    // The fixed seed gives the same worlds in each run, so a failure can be repeated from its run
    // number.
    std::mt19937 random(11);
    for (int run = 0; run < 12; ++run) {
        WorldFiles files;
        auto fill = [&](Bytes& b, size_t typical) {
            // About one file in three gets a random size from 0 to 49 bytes above the usual one;
            // the others have exactly the usual size.
            b.resize(random() % 3 == 0 ? random() % (typical + 50) : typical);
            for (uint8_t& x : b) x = uint8_t(random());
        };
        for (int f = 0; f < 4; ++f) fill(files.images[f], imageHeaderBytes + tableBytes[f]);
        fill(files.scripts, 4000);
        expectRoundTrip(files, "random world " + std::to_string(run));
    }
}

TEST(WorldRoundTrip, TheDemoWorldComesBackByteForByte) {
    const WorldFiles demo = encodeWorld(parseSource(readSourceFiles(DEMO_WORLD_DIR)));
    expectRoundTrip(demo, "the demo world");
}

TEST(WorldRoundTrip, ThroughDirectories) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("fief_world_rt_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    WorldFiles files = encodeWorld(plainWorld());
    // A byte after the last script, so the extra part of the source has to survive the disk as
    // well.
    files.scripts.push_back(7);
    writeWorldFiles(dir / "world", files);
    writeNewSourceFiles(dir / "source", emitSource(decodeWorld(readWorldFiles(dir / "world"))));
    EXPECT_EQ(encodeWorld(parseSource(readSourceFiles(dir / "source"))), files);
    // The folder now holds a source, so a second dump into it must be refused, even of a different
    // world.
    EXPECT_THROW(writeNewSourceFiles(dir / "source", emitSource(plainWorld())), FileError)
        << "dump must not overwrite a source";
    fs::remove_all(dir);
}

}  // namespace
