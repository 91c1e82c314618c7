// The window's recording: written on stopping (or at the run's end) into the
// folder the program started in, named after the program and the time, the
// title marked meanwhile; a folder that cannot take it sends it into the
// user's own recordings folder, and where neither can, both are named on
// standard error and the run goes on.
#include "host/sdl/window_recording.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/common/key_script.h"
#include "host/sdl/command_line.h"
#include "support/scratch_directory.h"
#include "support/test_host.h"

namespace {

namespace fs = std::filesystem;

std::string text(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The user's data folder set for one test and put back after it.
class UserData {
public:
    explicit UserData(const fs::path& folder) {
        if (const char* was = std::getenv("XDG_DATA_HOME")) was_ = was;
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~UserData() {
        if (was_.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", was_.c_str(), 1);
    }

private:
    std::string was_;
};

// A recording made in `folder` (into its plays/) and ended by the run's end;
// gives what the recording said on standard error.
std::string recordIn(const fs::path& folder, const fs::path& installedData = {}) {
    const fs::path back = fs::current_path();
    fs::current_path(folder);
    host::WindowRecording recording(installedData);
    recording.recordInto("plays");
    fs::current_path(back);
    recording.toggle("fief");
    testing::internal::CaptureStderr();
    recording.runEnded();
    return testing::internal::GetCapturedStderr();
}

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file()) found.push_back(entry.path());
    return found;
}

TEST(WindowRecording, StoppingWritesTheRunIntoTheStartFolder) {
    testing_support::ScratchDirectory scratch;
    host::WindowRecording recording;
    fs::create_directory("elsewhere");
    fs::current_path("elsewhere");  // as a program run inside another works in a folder of its own
    recording.clockRead(100.5);
    EXPECT_EQ(recording.toggle("rove"), "rove (recording)");
    testing_support::TestHost testHost;
    platform::Machine m(testHost, "ROVE    ");
    m.pressKey("x");
    recording.keysQueued(m, 0);
    recording.emptyPoll();
    EXPECT_EQ(recording.toggle("rove (recording)"), "rove");
    fs::current_path(scratch.path());

    int found = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch.path())) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("rove-")) continue;
        ++found;
        EXPECT_EQ(name.size(), std::string("rove-20261225-101500.keys").size()) << name;
        const host::KeyScript steps = host::parseKeyScript(text(entry.path()), name);
        ASSERT_EQ(steps.size(), 3u);
        EXPECT_EQ(steps[0].kind, host::ScriptStep::clock);
        EXPECT_EQ(steps[0].count, 10050);
        EXPECT_EQ(steps[1].keyString, "x");
        EXPECT_EQ(steps[2].kind, host::ScriptStep::idle);
    }
    EXPECT_EQ(found, 1);
    EXPECT_TRUE(fs::is_empty("elsewhere"));
}

// A world that cannot be written (the installed demo, another user's folder)
// keeps no recording; the user's own folder under the world's name does.
TEST(WindowRecording, AWorldThatCannotTakeItSendsItToTheUsersOwnFolder) {
    testing_support::ScratchDirectory scratch;
    const UserData data(scratch.path() / "data");
    const fs::path own = host::userDataFolder() / "recordings";
    struct Case {
        const char* world;
        void (*lock)(const fs::path& world);
        bool bindsRoot;  // permission bits do not stop root's writes
    } cases[] = {
        {"plays-a-file", [](const fs::path& w) { std::ofstream(w / "plays") << "not a folder"; }, true},
        {"read-only", [](const fs::path& w) { fs::permissions(w, fs::perms::owner_read | fs::perms::owner_exec); },
         false},
    };
    for (const Case& c : cases) {
        if (!c.bindsRoot && geteuid() == 0) {
            std::printf("[ skipped ] %s: permissions do not stop root\n", c.world);
            continue;
        }
        const fs::path world = scratch.path() / c.world;
        fs::create_directory(world);
        c.lock(world);
        const std::string said = recordIn(world);
        fs::permissions(world, fs::perms::owner_all);
        const std::vector<fs::path> kept = filesIn(own / c.world);
        ASSERT_EQ(kept.size(), 1u) << c.world << ": " << said;
        EXPECT_TRUE(kept[0].filename().string().starts_with("fief-")) << kept[0];
        EXPECT_EQ(said.rfind("fief: recording written to " + kept[0].string() + " (" + (world / "plays").string(), 0),
                  0u)
            << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(text(kept[0]).find("--keys " + kept[0].string()), std::string::npos)
            << "its replay line names where it is";
        EXPECT_NO_THROW(host::parseKeyScript(text(kept[0]), kept[0].string()));
    }
}

// A world installed with the suite keeps none even where it can be written
// (root runs it, or the user installed into a folder of their own): a file in
// it that the package does not own would keep its folder from being removed.
TEST(WindowRecording, AnInstalledWorldSendsItToTheUsersOwnFolderWhoeverCanWriteIt) {
    testing_support::ScratchDirectory scratch;
    const UserData data(scratch.path() / "data");
    const fs::path installed = scratch.path() / "share" / "fief-suite";
    const fs::path demo = installed / "worlds" / "demo", mine = scratch.path() / "worlds" / "mine";
    fs::create_directories(demo);
    fs::create_directories(mine);

    const std::string said = recordIn(demo, installed);
    EXPECT_TRUE(filesIn(demo).empty());
    const std::vector<fs::path> kept = filesIn(host::userDataFolder() / "recordings" / "demo");
    ASSERT_EQ(kept.size(), 1u) << said;
    EXPECT_EQ(said, "fief: recording written to " + kept[0].string() + " (" + demo.string() +
                        " is installed with the suite)\n");
    // a world outside the installed data records in its own plays/, as ever
    recordIn(mine, installed);
    EXPECT_EQ(filesIn(mine / "plays").size(), 1u);
}

TEST(WindowRecording, AFolderThatCannotTakeItIsNamedAndTheRunGoesOn) {
    testing_support::ScratchDirectory scratch;
    std::ofstream("data") << "no folder can be made under a file";
    const UserData data(scratch.path() / "data");
    fs::create_directory("gone");
    fs::current_path("gone");
    host::WindowRecording recording;
    fs::current_path(scratch.path());
    fs::remove("gone");
    recording.toggle("rove");
    testing::internal::CaptureStderr();
    recording.runEnded();  // still recording at the end: written then
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("rove: cannot write the recording " + (scratch.path() / "gone").string() + "/rove-"),
              std::string::npos)
        << said;
}

}  // namespace
