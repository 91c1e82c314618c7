// The whole program on a world in a scratch directory: the start-up in its
// order, the end after an exit, the reports that a world causes, and the
// keys it declares for a game pad.
#include <gtest/gtest.h>

#include <optional>

#include "fief/fief.h"
#include "platform/host_access.h"
#include "platform/keys.h"
#include "platform/run_program.h"
#include "world_fixture.h"

namespace {

using namespace fief;
using fief_testing::put;

const platform::KeyString left = platform::keys::extendedKey(platform::keys::cursorLeft),
                          right = platform::keys::extendedKey(platform::keys::cursorRight);

// Keeps the colour table as it was when the first drawn cell showed on the picture.
struct StartHost : testing_support::TestHost {
    std::optional<std::array<uint8_t, 768>> tableWhenDrawn;
    void timePassed(platform::Machine& m) override {
        if (!tableWhenDrawn && m.isModeSet() && m.picture()[5 * platform::screenWidth + 5] != 0)
            tableWhenDrawn = m.colourTable().rgb;
    }
};

struct FiefRun : ::testing::Test {
    fief_testing::ScratchDirectory dir;
    StartHost host;
    platform::Machine m{host, moduleName};
    FiefState world;

    FiefRun() {
        fief_testing::blankWorld(world);
        for (int i = 0; i < 768; ++i) world.worldPalette[size_t(i)] = int16_t(1 + i % 63);
    }
    platform::RunOutcome run(std::initializer_list<platform::KeyString> keys) {
        fief_testing::writeWorldFiles(dir.path(), world);
        host.keys.assign(keys);
        host.idleAllowed = 5;
        return platform::runProgram(m, runFief);
    }
    platform::PaletteEntry stored(int n) const {
        return {uint8_t(world.worldPalette[n]), uint8_t(world.worldPalette[n + 256]),
                uint8_t(world.worldPalette[n + 512])};
    }
};

TEST_F(FiefRun, StartsOnABlackTableFadesInAndEndsAfterTheExitFrame) {
    put(world, 3, 1, {portal, 9, 101, 0});
    const platform::RunOutcome outcome = run({right, right});
    EXPECT_EQ(outcome.kind, platform::RunEnd::normal);

    ASSERT_TRUE(host.tableWhenDrawn);
    EXPECT_EQ(*host.tableWhenDrawn, (std::array<uint8_t, 768>{}));
    EXPECT_EQ(m.textState().colour, 223);
    for (int n = 0; n < 224; ++n) ASSERT_EQ(m.colourTable().entry(n).red, stored(n).red) << n;
    // Two frames, two colour steps: phases 0 and 1.
    EXPECT_EQ(m.colourTable().entry(224).green, stored(225).green);
    const auto pixel = [&](int x, int y) { return m.picture()[(10 * y + 5) * platform::screenWidth + 10 * x + 5]; };
    EXPECT_EQ(pixel(3, 1), playerTile);
    EXPECT_EQ(pixel(1, 1), fief_testing::floorTile);
    EXPECT_EQ(pixel(31, 19), fief_testing::floorTile);
}

// An editor's play from a cell: the player is set down there once the world
// is shown, and its start is left as floor, as a portal leaves it.
TEST_F(FiefRun, APlayerSetDownStartsWhereItWasPut) {
    fief_testing::writeWorldFiles(dir.path(), world);
    host.idleAllowed = 2;
    FiefState played;
    platform::runProgram(m, [&](platform::Machine& machine) { runFiefOn(machine, played, SetDown{6, 4}); });
    const auto pixel = [&](int x, int y) { return m.picture()[(10 * y + 5) * platform::screenWidth + 10 * x + 5]; };
    EXPECT_EQ(pixel(6, 4), playerTile);
    EXPECT_EQ(pixel(playerStartX, playerStartY), fief_testing::floorTile);
    EXPECT_EQ(played.actorX[0], 6);
    EXPECT_EQ(played.actorY[0], 4);
}

// A folder without a world is told what fief wants, in one line before the
// report of the missing file; a folder that holds part of a world gets the
// report alone, which names the file that is missing.
TEST_F(FiefRun, AFolderWithoutAWorldIsReportedBeforeTheScreenIsSet) {
    const std::string help =
        "fief: no world here: fief plays the five files of a world (WORLD.PAL, WORLD.TIL, "
        "WORLD.INV, WORLD.SCR, WORLD.000) in the current folder; ./run fief DIR plays the world "
        "in DIR, and fief-world build SRC_DIR DIR makes those files from a world's source\n";
    ::testing::internal::CaptureStderr();
    const platform::RunOutcome outcome = platform::runProgram(m, runFief);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(outcome.kind, platform::RunEnd::error);
    EXPECT_EQ(outcome.message, platform::msg::fileNotFound);
    EXPECT_FALSE(m.isModeSet());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_TRUE(said.starts_with(help)) << said;
    EXPECT_NE(said.find("File not found in module FIEF"), std::string::npos) << said;
    EXPECT_NE(said.find("WORLD.PAL: No such file or directory"), std::string::npos) << said;

    fief_testing::writeFile(dir.path() / "world.pal", "");  // one file of a world, in another case
    testing_support::TestHost partHost;
    platform::Machine part{partHost, moduleName};
    ::testing::internal::CaptureStderr();
    platform::runProgram(part, runFief);
    const std::string partSaid = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(partSaid.find("no world here"), std::string::npos) << partSaid;
}

TEST_F(FiefRun, AReportCausedByTheWorldNamesTheFileAndTheCellOnStandardError) {
    put(world, -1, 1, {floor, 1, 0, 0});  // a gap in the ring
    ::testing::internal::CaptureStderr();
    const platform::RunOutcome outcome = run({left, left});
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(outcome.message, platform::msg::illegalFunctionCall);
    EXPECT_NE(report.find("Illegal function call in module FIEF"), std::string::npos) << report;
    EXPECT_NE(report.find("WORLD.000: the player reached cell (-1, 1)"), std::string::npos) << report;
}

// The pad's face buttons fire by their place, Start pauses, Back stops, the
// d-pad steps: fief declares them as it starts, and they are its own keys
// (Back's key, played, stops the game).
TEST_F(FiefRun, DeclaresTheKeysOfItsKeyTableForAGamePad) {
    using platform::PadButton;
    namespace keys = platform::keys;
    run({});
    const struct {
        PadButton button;
        platform::KeyString key;
    } declared[] = {
        {PadButton::up, keys::extendedKey(keys::cursorUp)},
        {PadButton::down, keys::extendedKey(keys::cursorDown)},
        {PadButton::left, left},
        {PadButton::right, right},
        {PadButton::top, "8"},
        {PadButton::bottom, "2"},
        {PadButton::leftFace, "4"},
        {PadButton::rightFace, "6"},
        {PadButton::start, "p"},
        {PadButton::back, keys::characterKey(keys::escape)},
    };
    for (const auto& d : declared) EXPECT_EQ(platform::HostAccess::padKey(m, d.button), d.key) << int(d.button);

    testing_support::TestHost againHost;
    platform::Machine again{againHost, moduleName};
    againHost.keys = {platform::HostAccess::padKey(m, PadButton::back)};
    ::testing::internal::CaptureStderr();  // the stop report
    EXPECT_EQ(platform::runProgram(again, runFief).kind, platform::RunEnd::stop);
    ::testing::internal::GetCapturedStderr();
}

}  // namespace
