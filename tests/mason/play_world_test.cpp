// Playing the world from the editor: what the status bar says when there is
// nowhere to build the world or the player cannot start where asked, and the
// built world gone from the scratch folder after the game.
#include "mason/play_world.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "fief/source/map_edit.h"
#include "mason/mason.h"
#include "mason/world_folder.h"
#include "platform/keys.h"
#include "support/scratch_directory.h"
#include "support/test_host.h"

namespace {

namespace fs = std::filesystem;

struct ScratchHost : testing_support::TestHost {
    std::string folder;
    std::string scratchFolder() override { return folder; }
};

// The demo world, as mason opens it in a folder without one.
std::unique_ptr<mason::MasonState> demo() {
    auto s = std::make_unique<mason::MasonState>();
    testing::internal::CaptureStderr();
    mason::openWorld(*s);
    testing::internal::GetCapturedStderr();
    return s;
}

// The first cell of the playfield whose kind is `kind`, away from the start.
std::pair<int, int> firstOf(const mason::MasonState& s, int16_t kind) {
    for (int y = 0; y < mason::rows; ++y)
        for (int x = 0; x < mason::columns; ++x)
            if (fief_source::cellAt(s.world.map, x, y)[0] == kind && (x != mason::startX || y != mason::startY))
                return {x, y};
    return {-1, -1};
}

// The reasons themselves are the play folder's (fief/source/play_folder_test.cpp).
TEST(PlayWorld, WithoutAUsableScratchFolderSaysWhy) {
    testing_support::ScratchDirectory dir;
    ScratchHost host;
    host.folder = (dir.path() / "gone").string();
    platform::Machine m(host, mason::moduleName);
    const auto s = demo();
    mason::playTest(m, *s, false);
    EXPECT_EQ(s->message, "play: no temporary folder in " + host.folder);
}

// F5 from the world's start and F6 from the cursor play (Escape stops the
// game, its report takes the next key), F6 on an actor does not; nothing of
// the built world stays behind.
TEST(PlayWorld, PlaysFromTheStartOrTheCursorAndLeavesNothingBehind) {
    testing_support::ScratchDirectory dir;
    fs::create_directory("scratch");
    const auto s = demo();
    const auto [floorX, floorY] = firstOf(*s, fief::floor);
    const auto [actorX, actorY] = firstOf(*s, fief::actor);
    // an exit right of that floor, to step into from there
    fief_source::setCell(s->world.map, floorX + 1, floorY, {fief::portal, 10, fief::exitPortal + 1, 0});
    namespace keys = platform::keys;
    const platform::KeyString escape = keys::characterKey(keys::escape);
    const struct {
        int x, y;
        bool atCursor;
        std::deque<platform::KeyString> keys;
        std::string said;
    } cases[] = {
        {actorX, actorY, false, {escape, " "}, "play: stopped by Escape"},
        {floorX, floorY, true, {escape, " "}, "play: stopped by Escape"},
        {actorX, actorY, true, {}, "play: the player cannot start on an actor"},
        {floorX, floorY, true, {"p", "q", " "}, "play: quit by Q"},  // the game-over screen takes a key
        {floorX, floorY, true, {keys::extendedKey(keys::cursorRight)}, "play: out by the exit"},
    };
    for (const auto& c : cases) {
        ScratchHost host;
        host.folder = (dir.path() / "scratch").string();
        host.keys = c.keys;
        platform::Machine m(host, mason::moduleName);
        m.setScreenMode(platform::graphicsMode);
        s->cursorX = c.x;
        s->cursorY = c.y;
        testing::internal::CaptureStderr();
        mason::playTest(m, *s, c.atCursor);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(s->message, c.said) << c.x << "," << c.y;
        EXPECT_TRUE(fs::is_empty(host.folder));
    }
}

}  // namespace
