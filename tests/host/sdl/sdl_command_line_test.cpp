// A window program's command line: --help and --version, usage errors, and
// the folder it moves into by its launch description: the current one, a
// folder given or made, the suite's installed demo, the user's own folder, a
// packed world's.
#include "host/sdl/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using host::FolderRule;
using host::Launch;

// As fief's, limner's and rove's descriptions, under names of their own.
constexpr Launch game{.name = "game",
                      .about = "a game",
                      .folder = FolderRule::existing,
                      .files = "WORLD.PAL WORLD.TIL WORLD.INV WORLD.SCR WORLD.000",
                      .defaultFolder = "build/worlds/demo",
                      .zipWorld = true,
                      .source = "tiles.png map.txt items.txt scripts.txt raw.txt"};
// A made folder is created when it is missing, and the first command then puts its starting files
// there. This description refuses --demo as wrong usage.
constexpr Launch editor{.name = "editor",
                        .about = "an editor",
                        .folder = FolderRule::made,
                        .files = "SPRITES.NEW PALETTE.NEW VEXLOG.NEW",
                        .defaultFolder = "sprites",
                        .first = "limner-files new"};
// With no folder rule set, a folder argument is a usage error (status 2), while an empty command
// line simply lets the program run.
constexpr Launch walk{.name = "walk", .about = "a walk"};

// The temporary stream closes at the end of the statement, so the file is on disk, with its time
// set, before the next line runs.
void touch(const fs::path& path) { std::ofstream(path) << "x"; }

// Each case in a scratch folder of its own, with the working directory and
// XDG_DATA_HOME put back afterwards.
class CommandLine : public ::testing::Test {
protected:
    // The starting directory is read before anything moves. The process id in the scratch name
    // keeps test processes running side by side apart, and remove_all clears what an earlier run
    // with the same id may have left.
    void SetUp() override {
        start = fs::current_path();
        scratch = fs::temp_directory_path() / ("command_line_test." + std::to_string(getpid()));
        fs::remove_all(scratch);
        fs::create_directories(scratch / "cwd");
        fs::current_path(scratch / "cwd");
        // Points the user's data folder into the scratch folder, so --user-folder and unpacking
        // never touch the real one.
        setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
    }
    // Steps out of the scratch folder before deleting it: with the working directory gone,
    // current_path() in the next SetUp would fail.
    void TearDown() override {
        fs::current_path(start);
        fs::remove_all(scratch);
        unsetenv("XDG_DATA_HOME");
    }
    // Calls enterProgramFolder as main would, with the program's name as argv[0]. No value means
    // the program goes on, in the folder that is now current; a number is the status to exit with.
    static std::optional<int> enter(const Launch& launch, std::vector<std::string> args,
                                    host::WorldUnpacker unpack = nullptr) {
        // The name goes in before any pointer is taken, since inserting moves the strings and
        // would leave earlier data() pointers stale. args is a copy that outlives the call.
        args.insert(args.begin(), std::string(launch.name));
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        return host::enterProgramFolder(static_cast<int>(argv.size()), argv.data(), launch, unpack);
    }
    fs::path start, scratch;
};

TEST_F(CommandLine, AnswersHelpAndVersionAndRefusesWrongUsage) {
    // status is the expected result, where no value means the program would run. The usage errors
    // include an extra word after --help and a missing folder under the existing rule.
    struct Case {
        const Launch& launch;
        std::vector<std::string> args;
        std::optional<int> status;
    } cases[] = {
        {game, {"--help"}, 0},        {walk, {"--help"}, 0},    {editor, {"--version"}, 0}, {game, {"--bogus"}, 2},
        {game, {"a", "b"}, 2},        {walk, {"somewhere"}, 2}, {game, {"missing"}, 2},     {editor, {"--demo"}, 2},
        {game, {"--user-folder"}, 2}, {walk, {}, std::nullopt}, {game, {"--help", "x"}, 2},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(enter(c.launch, c.args), c.status) << c.launch.name << " " << (c.args.empty() ? "" : c.args[0]);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        // An empty status equals neither 0 nor 2, so walk without arguments is checked by its
        // result alone. Each case with status 0 has an argument, which keeps args[0] valid here.
        if (c.status == 0) {
            EXPECT_TRUE(err.empty()) << err;
            // Only the start of the output is compared: for game --help that is "usage: game", for
            // editor --version the whole first line with the version.
            const std::string expected = c.args[0] == "--help" ? "usage: " + std::string(c.launch.name)
                                                               : std::string(c.launch.name) + " " SUITE_VERSION "\n";
            EXPECT_EQ(out.substr(0, expected.size()), expected) << out;
        } else if (c.status == 2) {
            EXPECT_TRUE(out.empty()) << out;
            EXPECT_NE(err.find("Try '" + std::string(c.launch.name) + " --help'"), std::string::npos) << err;
        }
    }
}

TEST_F(CommandLine, PlaysTheCurrentFoldersWorldElseTheInstalledDemo) {
    touch("world.pal");  // any case
    EXPECT_EQ(enter(game, {}), std::nullopt);
    EXPECT_EQ(fs::current_path(), scratch / "cwd");

    // The expected path goes through canonical because current_path() reports the resolved
    // directory, while the data folder's path may hold links or dots.
    const fs::path demo = host::suiteDataFolder() / "worlds" / "demo";
    fs::create_directories(scratch / "empty");
    fs::current_path(scratch / "empty");
    EXPECT_EQ(enter(game, {}), std::nullopt);
    EXPECT_EQ(fs::current_path(), fs::canonical(demo));

    // This folder still holds world.pal, so the case shows that --demo wins over a world in the
    // current folder.
    fs::current_path(scratch / "cwd");
    EXPECT_EQ(enter(game, {"--demo"}), std::nullopt);
    EXPECT_EQ(fs::current_path(), fs::canonical(demo));

    testing::internal::CaptureStderr();
    // A folder that exists but holds no world gives status 1, unlike the missing folder above,
    // which counts as wrong usage with 2.
    EXPECT_EQ(enter(game, {(scratch / "empty").string()}), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("holds none of WORLD.PAL"), std::string::npos);
}

TEST_F(CommandLine, AWorldsSourceIsBuiltFirstWhenItsFilesAreMissingOrOlder) {
    const fs::path world = scratch / "world";
    // Works on a copy, because building writes the world's files next to their source.
    fs::copy(DEMO_WORLD_DIR, world, fs::copy_options::recursive);
    testing::internal::CaptureStderr();
    EXPECT_EQ(enter(game, {world.string()}), std::nullopt);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("built them from it"), std::string::npos);
    EXPECT_EQ(fs::current_path(), world);
    // The time of one built file serves as the mark: if it is unchanged later, nothing was built
    // again.
    const auto built = fs::last_write_time(world / "WORLD.SCR");

    fs::current_path(scratch / "cwd");
    testing::internal::CaptureStderr();
    EXPECT_EQ(enter(game, {world.string()}), std::nullopt);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(fs::last_write_time(world / "WORLD.SCR"), built);

    // A source changed since, with an error in it: the old files are not played.
    fs::current_path(scratch / "cwd");
    std::ofstream(world / "scripts.txt", std::ios::app) << "script 1\nnoSuchOperation\n";
    // Sets the source 5 seconds past the built file, so it counts as newer however coarse the file
    // times are.
    fs::last_write_time(world / "scripts.txt", built + std::chrono::seconds(5));
    testing::internal::CaptureStderr();
    EXPECT_EQ(enter(game, {world.string()}), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("does not build"), std::string::npos);
    EXPECT_EQ(fs::current_path(), scratch / "cwd");

    // Started in the world's folder with no folder named, the files are played as they are.
    fs::current_path(world);
    testing::internal::CaptureStderr();
    EXPECT_EQ(enter(game, {}), std::nullopt);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(fs::last_write_time(world / "WORLD.SCR"), built);
}

TEST_F(CommandLine, AnEditorsFolderIsMadeAndGetsItsFirstFiles) {
    EXPECT_EQ(enter(editor, {"new/sprites"}), std::nullopt);
    EXPECT_EQ(fs::current_path(), scratch / "cwd" / "new" / "sprites");
    EXPECT_TRUE(fs::exists("SPRITES.NEW"));

    fs::current_path(scratch / "cwd");
    // The folder under the user's data takes its last part, sprites, from the description's
    // defaultFolder.
    EXPECT_EQ(enter(editor, {"--user-folder"}), std::nullopt);
    EXPECT_EQ(fs::current_path(), scratch / "data" / "fief-suite" / "sprites");
    EXPECT_TRUE(fs::exists("PALETTE.NEW"));

    // A description without a first command (mason's, which makes its own
    // files) gets the folder alone.
    fs::current_path(scratch / "cwd");
    constexpr Launch maker{.name = "maker", .about = "a maker", .folder = FolderRule::made, .files = "MAP.TXT"};
    EXPECT_EQ(enter(maker, {"fresh"}), std::nullopt);
    EXPECT_EQ(fs::current_path(), scratch / "cwd" / "fresh");
    EXPECT_TRUE(fs::is_empty("."));
}

// Keeps the folder the unpacker was offered, for the test to compare after the call.
fs::path unpackedAt;
// Goes by the zip's name alone, so the test's zips need no real content. It returns a folder
// beside the zip rather than the one offered, which shows that the returned folder is the one
// entered.
fs::path pretendUnpack(const fs::path& zip, const fs::path& own) {
    if (zip.filename() == "bad.world.zip") throw std::runtime_error(zip.string() + ": not a zip");
    unpackedAt = own;
    fs::create_directories(zip.parent_path() / "castle");
    touch(zip.parent_path() / "castle" / "WORLD.PAL");
    // Written after the world's files, as an unpacking may: no reason to build them again.
    touch(zip.parent_path() / "castle" / "map.txt");
    fs::last_write_time(zip.parent_path() / "castle" / "map.txt",
                        fs::last_write_time(zip.parent_path() / "castle" / "WORLD.PAL") + std::chrono::seconds(5));
    return zip.parent_path() / "castle";
}

TEST_F(CommandLine, APackedWorldIsOpenedWhereItIsUnpacked) {
    touch("castle.world.zip");
    touch("bad.world.zip");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(enter(game, {"castle.world.zip"}, pretendUnpack), std::nullopt);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("is unpacked in"), std::string::npos);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(fs::current_path(), scratch / "cwd" / "castle");
    EXPECT_EQ(unpackedAt, scratch / "data" / "fief-suite" / "unpacked");

    fs::current_path(scratch / "cwd");
    testing::internal::CaptureStderr();
    // The unpacker's exception ends as a message and status 1, and the working directory stays
    // where it was.
    EXPECT_EQ(enter(game, {"bad.world.zip"}, pretendUnpack), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("bad.world.zip: not a zip"), std::string::npos);
    EXPECT_EQ(fs::current_path(), scratch / "cwd");
}

}  // namespace
