// The whole game on world files it cannot use or must take as they are: cut
// or overlong memory images end the start before the screen is set, naming
// the file; bytes beyond what is read and values out of range play on or end
// with the report that names their cause. The world's files are never written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "fief/fief.h"
#include "platform/keys.h"
#include "platform/run_program.h"
#include "script_fixture.h"
#include "world_fixture.h"

namespace {

using namespace fief;
namespace fs = std::filesystem;
using fief_testing::put;
using fief_testing::writeFile;

const platform::KeyString right = platform::keys::extendedKey(platform::keys::cursorRight);

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Played {
    platform::RunOutcome outcome;
    std::string standardError;
    bool screenSet;  // at any time of the run
};

// A world with an exit two steps right of the start, its files written and
// then changed by the case.
struct BadWorld : ::testing::Test {
    fief_testing::ScratchDirectory dir;
    FiefState world;

    BadWorld() {
        fief_testing::blankWorld(world);
        for (int i = 0; i < 768; ++i) world.worldPalette[size_t(i)] = int16_t(1 + i % 63);
        put(world, 3, 1, {portal, 9, 101, 0});
        fief_testing::writeWorldFiles(dir.path(), world);
    }

    Played play(const std::function<void(platform::Machine&)>& afterwards = {}) {
        testing_support::TestHost host;
        host.keys = {right, right, "k"};  // the last one for a report's key wait
        host.idleAllowed = 5;
        platform::Machine m{host, moduleName};
        ::testing::internal::CaptureStderr();
        const platform::RunOutcome outcome = platform::runProgram(m, runFief);
        const std::string said = ::testing::internal::GetCapturedStderr();
        if (afterwards) afterwards(m);
        return {outcome, said, host.screenModeSetCalled};
    }
    std::map<std::string, std::string> filesOnDisk() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(dir.path())) files[entry.path().filename()] = fileText(entry);
        return files;
    }
};

// The four memory images, each cut or claiming more than its table: the run
// ends before the screen mode is set, the report and the file's fault on
// standard error, and the folder exactly as it was.
TEST_F(BadWorld, ACutOrOverlongImageEndsTheStartWithItsReport) {
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> change;  // of the file's bytes
        const char* message;
        std::function<std::string(const std::string&)> detail;  // from the file's name and table size
    };
    const auto tableBytes = [](const std::string& name) {
        const std::map<std::string, int> sizes = {
            {"WORLD.PAL", 1536}, {"WORLD.TIL", 26624}, {"WORLD.INV", 512}, {"WORLD.000", 5984}};
        return std::to_string(sizes.at(name));
    };
    const Case cases[] = {
        {"an empty file", [](const std::string&) { return std::string(); }, platform::msg::inputPastEndOfFile,
         [](const std::string& name) { return name + ": the file holds 0 bytes, less than its 7-byte header"; }},
        {"a header cut after 3 bytes", [](const std::string& b) { return b.substr(0, 3); },
         platform::msg::inputPastEndOfFile,
         [](const std::string& name) { return name + ": the file holds 3 bytes, less than its 7-byte header"; }},
        {"a body cut 10 bytes short", [](const std::string& b) { return b.substr(0, b.size() - 10); },
         platform::msg::inputPastEndOfFile,
         [&](const std::string& name) {
             const int n = std::stoi(tableBytes(name));
             return name + ": the length field says " + std::to_string(n) + " bytes but the file holds " +
                    std::to_string(n - 10);
         }},
        {"a length field of 65535", [](const std::string& b) { return b.substr(0, 5) + "\xFF\xFF" + b.substr(7); },
         platform::msg::illegalFunctionCall,
         [&](const std::string& name) {
             return name + ": the length field says 65535 bytes but the table holds " + tableBytes(name) + " bytes";
         }},
    };
    for (const char* name : {"WORLD.PAL", "WORLD.TIL", "WORLD.INV", "WORLD.000"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + ": " + c.what);
            fief_testing::writeWorldFiles(dir.path(), world);
            writeFile(name, c.change(fileText(name)));
            const auto before = filesOnDisk();
            const Played played = play();
            EXPECT_EQ(played.outcome.message, c.message);
            EXPECT_EQ(played.outcome.status, 1);
            EXPECT_FALSE(played.screenSet) << "nothing is drawn before all five files are in";
            EXPECT_NE(played.standardError.find(std::string(c.message) + " in module FIEF     at address "),
                      std::string::npos)
                << played.standardError;
            EXPECT_NE(played.standardError.find(c.detail(name) + "\n"), std::string::npos) << played.standardError;
            EXPECT_EQ(filesOnDisk(), before);
        }
    }
}

// Bytes behind what the game reads, and a script file cut short or empty: the
// game starts and plays to its exit, and nothing in the folder changes.
TEST_F(BadWorld, BytesBeyondWhatIsReadAndACutScriptFilePlayOn) {
    struct Case {
        const char* what;
        const char* name;
        std::function<std::string(const std::string&)> change;
    };
    const auto appended = [](const std::string& b) { return b + std::string("\x0B\xAD\x1A\xFF", 4); };
    const Case cases[] = {
        {"bytes after the palette's body", "WORLD.PAL", appended},
        {"bytes after the tiles' body", "WORLD.TIL", appended},
        {"bytes after the item table's body", "WORLD.INV", appended},
        {"bytes after the map's body", "WORLD.000", appended},
        {"bytes after the 256th script", "WORLD.SCR", appended},
        {"a script file cut inside the first entry's length", "WORLD.SCR",
         [](const std::string&) { return std::string(1, '\x05'); }},
        {"an empty script file", "WORLD.SCR", [](const std::string&) { return std::string(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fief_testing::writeWorldFiles(dir.path(), world);
        writeFile(c.name, c.change(fileText(c.name)));
        const auto before = filesOnDisk();
        const Played played = play();
        EXPECT_EQ(played.outcome.kind, platform::RunEnd::normal) << played.outcome.message;
        EXPECT_EQ(played.standardError, "");
        EXPECT_EQ(filesOnDisk(), before);
    }
}

// A palette value outside 0 … 63 reaches the colour port as it is; the port
// keeps the low six bits, so nothing ends and the colour is what the port makes
// of it.
TEST_F(BadWorld, PaletteValuesOutsideTheirRangeShowTheirLowSixBits) {
    world.worldPalette[5] = 64;        // red of colour 5
    world.worldPalette[256 + 5] = 65;  // green of colour 5
    world.worldPalette[512 + 5] = -1;  // blue of colour 5
    world.worldPalette[7] = 1000;      // red of colour 7
    fief_testing::writeWorldFiles(dir.path(), world);
    platform::PaletteEntry five{}, seven{};
    const Played played = play([&](platform::Machine& m) {
        five = m.colourTable().entry(5);
        seven = m.colourTable().entry(7);
    });
    EXPECT_EQ(played.outcome.kind, platform::RunEnd::normal) << played.outcome.message;
    EXPECT_EQ(five.red, 0);
    EXPECT_EQ(five.green, 1);
    EXPECT_EQ(five.blue, 63);
    EXPECT_EQ(seven.red, 1000 & 63);
}

// Map and tile values that break what the engine relies on, played: the ones
// it can take in stride do nothing, the ones that would draw off the screen
// end the run naming the file and the cell.
TEST(BadWorldValues, OutOfRangeCellsAndTilesDoNothingOrEndTheRunNamingTheirCause) {
    struct Case {
        const char* what;
        std::function<void(FiefState&)> change;
        std::pair<int, int> playerAfter;  // after one step right (when the run goes on)
        const char* detail;               // the start of the error's detail; empty: no error
    };
    const auto tileHeader = [](FiefState& s, int tile, int widthBits, int height) {
        s.tileImages[tileStart(tile)] = int16_t(widthBits);
        s.tileImages[tileStart(tile) + 1] = int16_t(height);
    };
    const Case cases[] = {
        {"a portal to a cell outside the map",
         [](FiefState& s) {
             put(s, 2, 1, {portal, 9, 40, 25});
         },
         {2, 1},
         ""},
        {"a portal to a negative column",
         [](FiefState& s) {
             put(s, 2, 1, {portal, 9, -7, 3});
         },
         {2, 1},
         ""},
        {"a conveyor pushing out of the map",
         [](FiefState& s) {
             put(s, 2, 1, {conveyor, 9, 90, 0});
         },
         {2, 1},
         ""},
        {"a portal onto a gap in the ring",
         [](FiefState& s) {
             put(s, 2, 1, {portal, 9, -1, 5});
             put(s, -1, 5, {floor, 1, 0, 0});
         },
         {},
         "WORLD.000: the player reached cell (-1, 5)"},
        {"a tile wider than its cell at the right edge",
         [&](FiefState& s) {
             put(s, 31, 4, {floor, 77, 0, 0});
             tileHeader(s, 77, 8 * 20, 10);
         },
         {},
         "WORLD.TIL: tile 77, shown by cell (31, 4), is a 20 x 10 image"},
        {"a tile header larger than the tile table behind it",
         [&](FiefState& s) {
             put(s, 0, 0, {floor, 255, 0, 0});
             tileHeader(s, 255, 8 * 300, 190);
         },
         {},
         "WORLD.TIL: tile 255, shown by cell (0, 0), is a 300 x 190 image"},
        {"a negative tile header",
         [&](FiefState& s) {
             put(s, 6, 6, {floor, 78, 0, 0});
             tileHeader(s, 78, -8, -1);
         },
         {},
         "WORLD.TIL: tile 78, shown by cell (6, 6)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fief_testing::Game g;
        c.change(g.s);
        const platform::MachineError error = testing_support::failureOf([&] {
            g.start();
            g.frame(right);
            g.frame();
        });
        if (*c.detail == '\0') {
            EXPECT_EQ(error.message, "no error") << error.detail;
            EXPECT_EQ(g.player(), c.playerAfter);
        } else {
            EXPECT_EQ(error.message, platform::msg::illegalFunctionCall);
            EXPECT_TRUE(error.detail.starts_with(c.detail)) << error.detail;
        }
    }
}

// Bytes that are no operation do nothing and end the turn: a step behind one
// is taken a frame later, not in the same turn.
TEST(BadWorldScripts, CodesWithoutAnOperationEndTheTurn) {
    for (int code : {0, 14, 31, 98, 100, 255}) {
        SCOPED_TRACE(code);
        script_testing::ActorWorld w;
        w.actor(10, 10, "");
        w.s.scripts[1] = {char(code), char(stepRight), 0};
        w.start();
        const int e = w.entryAt(10, 10);
        w.turns();
        EXPECT_EQ(w.s.actorX[e], 10);
        w.turns();
        EXPECT_EQ(w.s.actorX[e], 11);
    }
}

// A dialogue that loops through key waits keeps the box open for as long as
// keys come: the script is the world's to fix. Closing the window still ends
// the run from inside the box.
TEST(BadWorldScripts, ADialogueLoopingThroughKeyWaitsEndsWhenTheWindowCloses) {
    script_testing::ActorWorld w;
    w.actor(10, 10, "label 1 showText 'again' goToLabel 1");
    w.start();
    w.host.keys.assign(40, "x");
    w.host.idleAllowed = 0;
    platform::RunEnd::Kind ended = platform::RunEnd::normal;
    try {
        w.turns();
    } catch (const platform::RunEnd& end) {
        ended = end.kind;
    }
    EXPECT_EQ(ended, platform::RunEnd::closed);
    EXPECT_TRUE(w.host.keys.empty()) << "every key turned a page";
}

}  // namespace
