// The status bar's notes on what an edit breaks: each case a map, the cursor
// and the note it must give.
#include "mason/check_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "mason/world_folder.h"
#include "mason_fixture.h"
#include "platform/keys.h"
#include "support/scratch_directory.h"
#include "support/test_host.h"

namespace {

using namespace mason_testing;
using mason::MasonState;

// Checks the one-line note mapNote gives after an edit, and the list of findings showFindings
// opens. The MapNote cases put the cursor at (4, 4) on an open floor map and then edit it; the
// helper here lays n actors from (3, 5) rightwards, twenty to a row, clear of both the cursor and
// the start at (1, 1). The Findings cases open the demo world and queue their one key before the
// list is shown.
void actors(MasonState& s, int n) {
    for (int i = 0; i < n; ++i) fief_source::setCell(s.world.map, 3 + i % 20, 5 + i / 20, {fief::actor, 6, 1, 1});
}

TEST(MapNote, NamesWhatTheEditBroke) {
    struct Case {
        const char* name;
        std::function<void(MasonState&)> edit;
        std::string note;
    };
    const Case cases[] = {
        {"nothing broken", [](MasonState&) {}, ""},
        {"19 actor cells fit", [](MasonState& s) { actors(s, 19); }, ""},
        {"a 20th does not", [](MasonState& s) { actors(s, 20); }, "more than 19 actors: fief takes 19"},
        {"the player's own start does not count",
         [](MasonState& s) {
             // These 19 already reach the limit, so the one at (1, 1) would bring the count note
             // if the start cell counted.
             actors(s, 19);
             fief_source::setCell(s.world.map, 1, 1, {fief::actor, 6, 1, 1});
         },
         "an actor at the start is never registered"},
        {"a portal at the cursor off the playfield",
         [](MasonState& s) {
             // The last two values are the target cell. Columns run from 0 to 31, so 32 is the
             // first one off the right edge.
             fief_source::setCell(s.world.map, 4, 4, {fief::portal, 9, 32, 3});
         },
         "this portal leads off the playfield"},
        {"an exit portal",
         [](MasonState& s) {
             // Column 101 is outside the playfield as well, yet gives no note: exits are told
             // apart from targets off the edge.
             fief_source::setCell(s.world.map, 4, 4, {fief::portal, 9, 101, 0});
         },
         ""},
        {"an actor at the cursor with an empty script",
         [](MasonState& s) {
             fief_source::setCell(s.world.map, 4, 4, {fief::actor, 6, 3, 1});
         },
         "this actor's script is empty"},
        {"an actor at the cursor with a script",
         [](MasonState& s) {
             // The third value of an actor cell picks its script, here 3, so the same cell as in
             // the case before gives no note once that script has words.
             s.world.scripts[3] = {fief::label, 1, fief::stepToward, fief::goToLabel, 1};
             fief_source::setCell(s.world.map, 4, 4, {fief::actor, 6, 3, 1});
         },
         ""},
    };
    for (const Case& c : cases) {
        auto s = stateWith({});
        at(*s, 4, 4);
        c.edit(*s);
        EXPECT_EQ(mason::mapNote(*s), c.note) << c.name;
    }
}

}  // namespace

namespace {

// The demo world opened in a scratch folder (which gets its source), with an
// actor whose script is empty put at (20, 10).
struct DemoWithEmptyScript {
    // Declared first, so the folder exists before the world is opened in it and goes only after
    // the other members.
    testing_support::ScratchDirectory dir;
    testing_support::TestHost host;
    platform::Machine m{host, "MASON   "};
    std::unique_ptr<MasonState> s = std::make_unique<MasonState>();
    DemoWithEmptyScript() {
        testing::internal::CaptureStderr();
        EXPECT_TRUE(mason::openWorld(*s).errors.empty());
        testing::internal::GetCapturedStderr();
        m.setScreenMode(platform::graphicsMode);
        mason::changeCell(*s, 20, 10, {fief::actor, 6, 200, 1});
    }
};

TEST(Findings, EnterTakesTheCursorToTheFindingsCell) {
    DemoWithEmptyScript d;
    d.host.keys = {platform::keys::characterKey(platform::keys::enter)};
    mason::showFindings(d.m, *d.s);
    EXPECT_EQ(d.s->cursorX, 20);
    EXPECT_EQ(d.s->cursorY, 10);
}

TEST(Findings, AnyOtherKeyLeavesTheCursor) {
    DemoWithEmptyScript d;
    d.host.keys = {platform::keys::characterKey(platform::keys::escape)};
    mason::showFindings(d.m, *d.s);
    EXPECT_EQ(d.s->cursorX, mason::startX);
    EXPECT_EQ(d.s->cursorY, mason::startY);
    // The key was taken, so the list did wait for it.
    EXPECT_TRUE(d.host.keys.empty());
}

}  // namespace
