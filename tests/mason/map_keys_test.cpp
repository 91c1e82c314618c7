// Commands of the map screen on small maps: what a pick says on the status bar.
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

}  // namespace
