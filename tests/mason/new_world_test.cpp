// The worlds mason gives a folder without one, played: what fief makes of them.
#include "mason/new_world.h"

#include <gtest/gtest.h>

#include <memory>

#include "fief/fief_state.h"
#include "fief/source/play_folder.h"
#include "fief/source/world_binary.h"
#include "fief/source/world_dirs.h"
#include "platform/keys.h"
#include "support/scratch_directory.h"
#include "support/test_host.h"

namespace {

// The greeter's answer is a counter of its own: one the inventory holds
// (items 3 … 102) would show on the pause screen as an item of tile 0, black
// and yet selectable.
TEST(EmptyWorld, TheGreetersAnswerStaysOutOfTheInventory) {
    constexpr int firstShown = 3, lastShown = 102;  // the pause screen's grid, 20 × 5
    testing_support::ScratchDirectory dir;
    fief_source::writeWorldFiles(
        dir.path(), fief_source::encodeWorld(fief_source::parseSource(mason::newWorldSource(mason::NewWorld::empty))));
    testing_support::TestHost host;
    namespace keys = platform::keys;
    // walked into the greeter; "2  No, I will look around"
    const platform::KeyString right = keys::extendedKey(keys::cursorRight);
    host.keys = {right, right, right, "2"};
    platform::Machine m(host, "FIEF    ");
    auto s = std::make_unique<fief::FiefState>();
    fief_source::playWhole(m, *s, dir.path().string());

    int answers = 0;
    for (int item = 0; item < int(s->itemCount.size()); ++item) {
        if (s->itemCount[item] != 2) continue;
        ++answers;
        EXPECT_TRUE(item < firstShown || item > lastShown) << "the answer is item " << item;
    }
    EXPECT_EQ(answers, 1) << "the greeter was never answered";
}

}  // namespace
