// Commands of the map screen on small maps: what a pick says on the status
// bar, the actors' numbers.
#include <gtest/gtest.h>

#include "mason/key_commands.h"
#include "mason/pointer_commands.h"
#include "mason_fixture.h"
#include "platform/keys.h"
#include "support/test_host.h"

namespace {

namespace keys = platform::keys;
using mason_testing::at;
using mason_testing::stateWith;

// Enter and the second button each say which slot the pick replaced, with
// what, and what the slot held before.
TEST(MapKeys, APickSaysWhichPenSlotItReplacedAndWithWhat) {
    testing_support::TestHost host;
    platform::Machine m(host, "MASON   ");
    auto s = stateWith({"#A*"});
    s->currentPen = 2;  // slot 3
    at(*s, 1, 0);
    mason::runKey(m, *s, keys::characterKey(keys::enter));
    EXPECT_EQ(s->message, "pen 3: actor t6 script 1 1 (was floor t1 0 0)");
    s->currentPen = 9;  // slot 0
    mason::runPointer(*s, {platform::PointerEvent::press, platform::secondButton, platform::secondButton, 25, 5});
    EXPECT_EQ(s->message, "pen 0: pickup t5 3 1 (was floor t1 0 0)");
    EXPECT_EQ(s->pens[9], mason::cellAt(*s, 2, 0));
}

// Only a press on the map begins a stroke: a release, and moves with the
// button held, after a press that another screen took draw nothing.
TEST(MapKeys, AReleaseWithoutAPressOnTheMapDrawsNothing) {
    auto s = stateWith({"#"});
    s->pens[0] = mason_testing::legend.at('~');
    using platform::PointerEvent;
    mason::runPointer(*s, {PointerEvent::move, 0, platform::firstButton, 55, 55});
    mason::runPointer(*s, {PointerEvent::release, platform::firstButton, 0, 95, 55});
    EXPECT_EQ(s->world.map, s->savedMap);
    mason::runPointer(*s, {PointerEvent::press, platform::firstButton, platform::firstButton, 15, 15});
    mason::runPointer(*s, {PointerEvent::release, platform::firstButton, 0, 35, 15});
    EXPECT_EQ(mason_testing::corner(*s, 4, 2), (std::vector<std::string>{"#...", ".~~~"}));
}

// N numbers the actors as fief does, column by column, the player's start
// cell (1, 1) taking a number of its own; an actor added renumbers those
// after it, and N again takes the numbers off.
TEST(MapKeys, NShowsTheActorsNumbersAsFiefGivesThem) {
    testing_support::TestHost host;
    platform::Machine m(host, "MASON   ");
    m.setScreenMode(platform::graphicsMode);
    auto s = stateWith({"AA.", "...", "..A", ".", ".", "A"});
    for (int c = 0; c < 3; ++c) {  // colour 1 the brightest, 2 the darkest, every tile of colour 3
        s->world.palette[1 + 256 * c] = 63;
        s->world.palette[2 + 256 * c] = 0;
    }
    s->world.tilePixels.fill(3);
    mason::setUpView(*s);
    const auto number = [&](int x, int y) { return int(s->actorNumbers[size_t(mason::cellIndex(x, y))]); };
    mason::runKey(m, *s, keys::characterKey('n'));
    ASSERT_TRUE(s->numbersShown);
    const struct { int x, y, n; } before[] = {{0, 0, 1}, {0, 5, 2}, {1, 0, 3}, {1, 1, 4}, {2, 2, 5}, {2, 0, 0}};
    for (const auto& c : before) EXPECT_EQ(number(c.x, c.y), c.n) << c.x << ", " << c.y;
    mason::redrawAll(m, *s);
    EXPECT_EQ(m.readPoint(20, 20), s->darkColour);  // the label's corner on (2, 2)
    EXPECT_NE(m.readPoint(20, 0), s->darkColour);   // no label on the floor at (2, 0)

    mason::changeCell(*s, 0, 3, mason_testing::legend.at('A'));
    mason::redrawChanged(m, *s);
    EXPECT_EQ(number(0, 3), 2);
    EXPECT_EQ(number(0, 5), 3);
    EXPECT_EQ(number(2, 2), 6);

    mason::runKey(m, *s, keys::characterKey('N'));
    EXPECT_FALSE(s->numbersShown);
    EXPECT_EQ(number(2, 2), 0);
    EXPECT_TRUE(s->changedCells.test(size_t(mason::cellIndex(2, 2))));
    mason::redrawChanged(m, *s);
    EXPECT_NE(m.readPoint(20, 20), s->darkColour);
}

}  // namespace
