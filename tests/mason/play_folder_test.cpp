// The play-test's folder: made in the scratch folder the host gives (never
// where the environment would point a program), removed after the game, and
// a play-test refused with the reason when the host gives none that works.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "mason/mason.h"
#include "mason/play_test.h"
#include "mason_fixture.h"
#include "support/scratch_directory.h"
#include "support/test_host.h"

namespace {

namespace fs = std::filesystem;

// Runs playInScratch with a host whose scratch folder each test chooses and a callback in place of
// the game. With a usable folder the callback must run in a folder made directly below it, with
// the world's files already built there; otherwise the call must fail with a reason and not reach
// the callback.
struct ScratchHost : testing_support::TestHost {
    std::string folder;
    std::string scratchFolder() override { return folder; }
};

TEST(PlayFolder, IsMadeInTheHostsScratchFolderAndRemovedAfterTheGame) {
    testing_support::ScratchDirectory dir;
    fs::create_directory("scratch");
    ScratchHost host;
    host.folder = (dir.path() / "scratch").string();
    platform::Machine m(host, mason::moduleName);
    const auto s = mason_testing::stateWith({});
    fs::path playedIn;
    bool built = false;
    std::string why;
    const auto outcome = mason::playInScratch(
        m, s->world,
        [&](platform::Machine&) {
            // Noted while the game runs, as the folder and its files are gone once playInScratch
            // returns.
            playedIn = fs::current_path();
            built = fs::exists("WORLD.000") && fs::exists("WORLD.SCR");
        },
        why);
    ASSERT_TRUE(outcome) << why;
    // Links are resolved on both sides so that two spellings of one folder compare equal. The
    // parent is used because canonical needs a path that still exists.
    EXPECT_EQ(fs::canonical(playedIn.parent_path()), fs::canonical(host.folder));
    EXPECT_TRUE(built);
    EXPECT_TRUE(fs::is_empty(host.folder));
}

TEST(PlayFolder, WithoutAUsableScratchFolderThePlayTestSaysWhy) {
    testing_support::ScratchDirectory dir;
    // Named but not created, so the host does give a folder here and the reason has to include its
    // path.
    const std::string missing = (dir.path() / "gone").string();
    const struct {
        std::string folder, why;
    } cases[] = {
        {"", "play: no temporary folder"},
        {missing, "play: no temporary folder in " + missing},
    };
    for (const auto& c : cases) {
        ScratchHost host;
        host.folder = c.folder;
        platform::Machine m(host, mason::moduleName);
        const auto s = mason_testing::stateWith({});
        bool ran = false;
        std::string why;
        const auto outcome = mason::playInScratch(
            m, s->world, [&](platform::Machine&) { ran = true; }, why);
        EXPECT_FALSE(outcome) << c.folder;
        EXPECT_FALSE(ran) << c.folder;
        EXPECT_EQ(why, c.why);
    }
}

}  // namespace
