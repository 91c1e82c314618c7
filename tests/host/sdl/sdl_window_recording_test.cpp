// The window's recording: written on stopping (or at the run's end) into the
// folder the program started in, named after the program and the time, the
// title marked meanwhile; a folder that cannot take it is named on standard
// error and the run goes on.
#include "host/sdl/window_recording.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/common/key_script.h"
#include "support/scratch_directory.h"
#include "support/test_host.h"

namespace {

namespace fs = std::filesystem;

std::string text(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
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

TEST(WindowRecording, AFolderThatCannotTakeItIsNamedAndTheRunGoesOn) {
    testing_support::ScratchDirectory scratch;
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
