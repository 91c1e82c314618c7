// Playing fief in a folder: the world's files in a folder of the host's
// scratch folder (never where the environment would point a program) until
// the play is over, the reason when the host gives none that works, and fief
// run there in each of the three ways, the caller back in its own folder.
#include "fief/source/play_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fief/source/world_check.h"
#include "fief/source/world_dirs.h"
#include "platform/keys.h"
#include "support/scratch_directory.h"
#include "support/test_host.h"

namespace {

namespace fs = std::filesystem;
using fief_source::PlayFolder;

struct ScratchHost : testing_support::TestHost {
    std::string folder;
    std::string scratchFolder() override { return folder; }
};

const fief_source::WorldFiles& demoWorld() {
    static const fief_source::WorldFiles world =
        fief_source::encodeWorld(fief_source::checkSource(fief_source::readSourceFiles(DEMO_WORLD_DIR)).world);
    return world;
}

struct PlayFolderTest : ::testing::Test {
    testing_support::ScratchDirectory dir;
    ScratchHost host;
    platform::Machine m{host, "OUTER   "};

    PlayFolderTest() {
        fs::create_directory("scratch");
        host.folder = (dir.path() / "scratch").string();
    }
};

TEST_F(PlayFolderTest, HoldsTheWorldInTheHostsScratchFolderUntilItGoes) {
    {
        const PlayFolder folder(m, demoWorld());
        ASSERT_FALSE(folder.path().empty()) << folder.why();
        EXPECT_EQ(fs::canonical(fs::path(folder.path()).parent_path()), fs::canonical(host.folder));
        EXPECT_EQ(fief_source::readWorldFiles(folder.path()), demoWorld());
    }
    EXPECT_TRUE(fs::is_empty(host.folder));
}

TEST_F(PlayFolderTest, WithoutAUsableScratchFolderSaysWhy) {
    const std::string missing = (dir.path() / "gone").string();
    const struct {
        std::string folder, why;
    } cases[] = {
        {"", "no temporary folder"},
        {missing, "no temporary folder in " + missing},
    };
    for (const auto& c : cases) {
        host.folder = c.folder;
        const PlayFolder folder(m, demoWorld());
        EXPECT_TRUE(folder.path().empty()) << c.folder;
        EXPECT_EQ(folder.why(), c.why);
    }
    EXPECT_FALSE(fs::exists(missing));
}

// Escape stops the game, and its report takes the next key.
TEST_F(PlayFolderTest, FiefPlaysThereInsideAProgramOrAsTheWholeRun) {
    const PlayFolder folder(m, demoWorld());
    ASSERT_FALSE(folder.path().empty()) << folder.why();
    const platform::KeyString escape = platform::keys::characterKey(platform::keys::escape);

    host.keys = {escape, " "};
    ::testing::internal::CaptureStderr();
    fief::FiefState played;
    const platform::RunOutcome inside = fief_source::playInside(m, played, folder.path());
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(inside.kind, platform::RunEnd::stop);
    EXPECT_EQ(m.moduleName, "OUTER   ");
    EXPECT_EQ(fs::current_path(), dir.path());

    ScratchHost wholeHost;
    wholeHost.keys = {escape, " "};
    platform::Machine whole{wholeHost, fief::moduleName};
    fief::FiefState s;
    ::testing::internal::CaptureStderr();
    const platform::RunOutcome outcome = fief_source::playWhole(whole, s, folder.path());
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(outcome.kind, platform::RunEnd::stop);
    EXPECT_FALSE(s.exitRequested);
    EXPECT_EQ(fs::current_path(), dir.path());
}

// The first picture is left on the machine; a folder that cannot be entered
// and one fief refuses are told apart.
TEST_F(PlayFolderTest, TheStartUpAloneLeavesTheFirstPicture) {
    const PlayFolder folder(m, demoWorld());
    ASSERT_FALSE(folder.path().empty()) << folder.why();
    fief::FiefState s;
    fief_source::startIn(m, s, folder.path());
    EXPECT_TRUE(m.isModeSet());
    EXPECT_NE(m.colourTable().rgb, platform::ColourTable{}.rgb);
    EXPECT_EQ(fs::current_path(), dir.path());

    fief::FiefState missing;
    EXPECT_THROW(fief_source::startIn(m, missing, "gone"), fief_source::FileError);
    fs::create_directory("empty");
    fief::FiefState none;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(testing_support::errorOf([&] { fief_source::startIn(m, none, "empty"); }), platform::msg::fileNotFound);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(fs::current_path(), dir.path());
}

}  // namespace
