// Two editors on one folder: a save never silently overwrites what another
// saved since this mason read the folder, the author's answer decides, and
// the world files always match the source beside them; the folder's lock
// tells a second mason that a first has it open.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "fief/source/world_dirs.h"
#include "fief/source/world_source.h"
#include "mason/editing.h"
#include "mason/folder_watch.h"
#include "mason/modal_screens.h"
#include "mason/world_folder.h"
#include "platform/keys.h"
#include "support/file_contents.h"
#include "support/scratch_directory.h"
#include "support/test_host.h"

namespace {

using mason::MasonState;

std::unique_ptr<MasonState> opened() {
    auto s = std::make_unique<MasonState>();
    testing::internal::CaptureStderr();
    const mason::Opening o = mason::openWorld(*s);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(o.errors.empty());
    return s;
}

// The five world files are what the source beside them builds to.
bool builtFromTheSource() {
    const fief_source::WorldFiles built =
        fief_source::encodeWorld(fief_source::parseSource(fief_source::readSourceFiles(".")));
    const fief_source::WorldFiles there = fief_source::readWorldFiles(".");
    return built.images == there.images && built.scripts == there.scripts;
}

const mason::Cell wall{fief::wall, 1, 0, 0};

// A saves a wall at (3, 3) after B opened the folder; B then puts one at
// (5, 5) and saves, answering the question with `answer`.
struct TwoEditors {
    testing_support::ScratchDirectory dir;
    std::unique_ptr<MasonState> a, b;
    TwoEditors() {
        a = opened();  // the folder gets the demo's source
        EXPECT_TRUE(mason::saveWorld(*a).sourceSaved);
        a = opened();
        b = opened();
        mason::changeCell(*a, 3, 3, wall);
        EXPECT_TRUE(mason::saveWorld(*a).sourceSaved);
        mason::changeCell(*b, 5, 5, wall);
    }
    mason::Saving saveB(const char* answer) {
        testing_support::TestHost host;
        platform::Machine m{host, "MASON   "};
        m.setScreenMode(platform::graphicsMode);
        host.keys = {answer};
        return mason::saveAsking(m, *b);
    }
};

TEST(TwoEditors, ASaveOverAnotherMasonsSaveAsksFirst) {
    TwoEditors t;
    const std::string mapOfA = testing_support::contentsOf("map.txt"),
                      worldOfA = testing_support::contentsOf("WORLD.000");
    const mason::Saving asked = mason::saveWorld(*t.b);
    EXPECT_FALSE(asked.sourceSaved);
    EXPECT_EQ(asked.changedOnDisk, std::vector<std::string>{"map.txt"});
    EXPECT_EQ(asked.message, "map.txt changed on disk since it was opened: R reload it, O overwrite it, Esc cancel");
    EXPECT_EQ(testing_support::contentsOf("map.txt"), mapOfA);
    EXPECT_EQ(testing_support::contentsOf("WORLD.000"), worldOfA);

    const mason::Saving cancelled = t.saveB("\x1b");
    EXPECT_FALSE(cancelled.sourceSaved);
    EXPECT_EQ(cancelled.message, "not saved: changed on disk");
    EXPECT_EQ(testing_support::contentsOf("map.txt"), mapOfA);
    EXPECT_FALSE(mason::unchanged(*t.b)) << "B's edit is still there to save";
}

TEST(TwoEditors, ReloadTakesTheOtherSaveAndDropsTheEditsSinceTheLast) {
    TwoEditors t;
    const mason::Saving reloaded = t.saveB("r");
    EXPECT_EQ(reloaded.message, "reloaded from disk");
    EXPECT_EQ(fief_source::cellAt(t.b->world.map, 3, 3), wall);
    EXPECT_NE(fief_source::cellAt(t.b->world.map, 5, 5), wall);
    EXPECT_TRUE(mason::unchanged(*t.b));
    EXPECT_FALSE(t.b->undo.canUndo());
    mason::changeCell(*t.b, 5, 5, wall);
    EXPECT_TRUE(mason::saveWorld(*t.b).sourceSaved) << "nothing changed on disk since the reload";
    const std::unique_ptr<MasonState> after = opened();
    EXPECT_EQ(fief_source::cellAt(after->world.map, 3, 3), wall);
    EXPECT_EQ(fief_source::cellAt(after->world.map, 5, 5), wall);
    EXPECT_TRUE(builtFromTheSource());
}

// Overwriting writes the editor's whole source, the files someone else
// changed included, so the world files built from it match the folder.
TEST(TwoEditors, OverwriteWritesTheWholeSourceTheWorldIsBuiltFrom) {
    TwoEditors t;
    std::ofstream("items.txt", std::ios::app) << "# an edit made in a text editor\n";
    const mason::Saving asked = mason::saveWorld(*t.b);
    EXPECT_EQ(asked.changedOnDisk, (std::vector<std::string>{"map.txt", "items.txt"}));
    EXPECT_EQ(asked.message,
              "map.txt and items.txt changed on disk since they were opened: R reload them, O overwrite them, Esc "
              "cancel");
    EXPECT_TRUE(t.saveB("o").sourceSaved);
    const std::unique_ptr<MasonState> after = opened();
    EXPECT_NE(fief_source::cellAt(after->world.map, 3, 3), wall);
    EXPECT_EQ(fief_source::cellAt(after->world.map, 5, 5), wall);
    EXPECT_EQ(testing_support::contentsOf("items.txt").find("a text editor"), std::string::npos);
    EXPECT_TRUE(builtFromTheSource());
    mason::changeCell(*t.b, 6, 6, wall);
    EXPECT_TRUE(mason::saveWorld(*t.b).sourceSaved) << "its own save is no change by someone else";
}

// A file touched, or written with the bytes it had, is no change.
TEST(TwoEditors, TheSameBytesAreNoChange) {
    testing_support::ScratchDirectory dir;
    std::unique_ptr<MasonState> s = opened();
    ASSERT_TRUE(mason::saveWorld(*s).sourceSaved);
    s = opened();
    const std::string map = testing_support::contentsOf("map.txt");
    std::filesystem::remove("map.txt");
    std::ofstream("map.txt", std::ios::binary) << map;
    std::filesystem::last_write_time("items.txt", std::filesystem::file_time_type::clock::now());
    EXPECT_TRUE(mason::changedOnDisk(s->sourceOnDisk).empty());
    std::filesystem::remove("items.txt");
    EXPECT_EQ(mason::changedOnDisk(s->sourceOnDisk), std::vector<std::string>{"items.txt"});
}

TEST(FolderLock, TellsASecondMasonAndGoesWithTheLast) {
    testing_support::ScratchDirectory dir;
    {
        const platform::FolderLock first(mason::masonLockName);
        EXPECT_FALSE(first.sharedAtOpening());
        {
            const platform::FolderLock second(mason::masonLockName);
            EXPECT_TRUE(second.sharedAtOpening());
        }
        const platform::FolderLock third(mason::masonLockName);
        EXPECT_TRUE(third.sharedAtOpening());
    }
    EXPECT_FALSE(std::filesystem::exists(".mason.lock"));
    std::ofstream(".mason.lock") << "a mason that was killed";
    const platform::FolderLock after(mason::masonLockName);
    EXPECT_FALSE(after.sharedAtOpening()) << "the lock file of a mason that is gone holds nothing";
}

}  // namespace
