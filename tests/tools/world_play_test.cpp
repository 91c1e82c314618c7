// A world's regression test tells the ways a play ends apart (the exit, the
// game-over screen, the stop report, an error, keys used up), counts the
// frames, writes the last picture, and never touches the world it plays.
#include "tools/world_play.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fief/source/world_check.h"
#include "fief/source/world_dirs.h"
#include "host/headless/snapshot.h"
#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using world_play::PlayEnd;

fief_source::WorldFiles demoWorld() {
    fief_source::SourceCheck checked = fief_source::checkSource(fief_source::readSourceFiles(DEMO_WORLD_DIR));
    return fief_source::encodeWorld(checked.world);
}

TEST(WorldPlayTest, TellsTheWaysAPlayEnds) {
    testing_support::ScratchDirectory scratch;
    const fief_source::WorldFiles world = demoWorld();
    const struct {
        const char* keys;
        PlayEnd end;
    } cases[] = {
        {"esc", PlayEnd::stop},
        {"text:p text:q space", PlayEnd::gameover},  // quit in the pause screen
        {"right idle:3", PlayEnd::keysUsedUp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const world_play::PlayResult result =
            world_play::playWorld(world, host::parseKeyScript(c.keys, "play.keys"), "out", "final");
        EXPECT_EQ(result.end, c.end);
        EXPECT_TRUE(result.message.empty());
    }
    // One poll a frame: the key, three idle polls and the thousand allowed
    // after the script each end a frame; the poll after them ends the run.
    const world_play::PlayResult idle =
        world_play::playWorld(world, host::parseKeyScript("right idle:3", "play.keys"), "out", "final");
    EXPECT_EQ(idle.frames, 1 + 3 + 1000);
}

TEST(WorldPlayTest, ThePlayThroughReachesTheExitAndLeavesItsPictures) {
    testing_support::ScratchDirectory scratch;
    const fief_source::WorldFiles world = demoWorld();
    const fs::path plays = fs::path(DEMO_WORLD_DIR) / "plays" / "playthrough.keys";
    const world_play::PlayResult result =
        world_play::playWorld(world, host::loadKeyScript(plays.string()), "pictures/here", "end");
    EXPECT_EQ(result.end, PlayEnd::exit);
    EXPECT_GT(result.frames, 50);
    EXPECT_EQ(fs::file_size("pictures/here/end.raw"), host::rawSnapshotSize);
    EXPECT_TRUE(fs::exists("pictures/here/question.png"));  // the script's own shot
    // Played in a folder of its own: nothing fief reads or writes lands here.
    EXPECT_FALSE(fs::exists("WORLD.000"));
    EXPECT_EQ(fs::current_path(), scratch.path());
}

TEST(WorldPlayTest, AWorldFiefRefusesEndsAtItsErrorReport) {
    testing_support::ScratchDirectory scratch;
    fief_source::WorldFiles world = demoWorld();
    world.images[3].resize(10);  // WORLD.000 cut short
    const world_play::PlayResult result = world_play::playWorld(world, {}, "out", "final");
    EXPECT_EQ(result.end, PlayEnd::error);
    EXPECT_FALSE(result.message.empty());
}

TEST(WorldPlayTest, ExpectedEndsByName) {
    EXPECT_EQ(world_play::expectedEnd("exit"), PlayEnd::exit);
    EXPECT_EQ(world_play::expectedEnd("gameover"), PlayEnd::gameover);
    EXPECT_EQ(world_play::expectedEnd("stop"), PlayEnd::stop);
    EXPECT_EQ(world_play::expectedEnd("error"), std::nullopt);  // an error is never what a play is for
    EXPECT_EQ(world_play::expectedEnd("Exit"), std::nullopt);
}

}  // namespace
