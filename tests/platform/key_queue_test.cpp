// The keyboard buffer as the machine fills and empties it: fifteen places, the
// keys that find it full dropped, the order kept however often the ring wraps.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "platform/keys.h"
#include "support/test_host.h"

namespace {

using platform::KeyString;
using platform::MachineInternals;
namespace keys = platform::keys;

struct KeyQueueTest : ::testing::Test {
    testing_support::TestHost host;
    platform::Machine m{host, "TEST    "};
};

// Key n of a run: one- and two-byte keys alike.
KeyString keyNumber(int n) { return n % 3 == 0 ? keys::extendedKey(uint8_t(n)) : KeyString(1, char('a' + n % 26)); }

TEST_F(KeyQueueTest, FifteenPlacesAndTheKeysThatFindThemFullAreDropped) {
    for (int n = 0; n < 20; ++n) m.pressKey(keyNumber(n));
    EXPECT_EQ(MachineInternals::keyboard(m).queue.size(), platform::keyQueueSize);
    for (int n = 0; n < 15; ++n) EXPECT_EQ(m.pollKey(), keyNumber(n)) << n;
    EXPECT_EQ(m.pollKey(), "");  // 15 … 19 were dropped, not kept for later
}

// Against a model queue: presses and polls in bursts of changing sizes, so
// that the ring's first place goes round it many times, at every fill level.
TEST_F(KeyQueueTest, KeepsTheOrderOfAModelQueueAcrossManyWraps) {
    std::deque<KeyString> model;
    int next = 0;
    for (int burst = 0; burst < 200; ++burst) {
        const int presses = (burst * 7) % 19, polls = (burst * 5) % 17;
        for (int i = 0; i < presses; ++i, ++next) {
            m.pressKey(keyNumber(next));
            if (model.size() < platform::keyQueueSize) model.push_back(keyNumber(next));
        }
        const auto& queue = MachineInternals::keyboard(m).queue;
        ASSERT_EQ(std::deque<KeyString>(queue.begin(), queue.end()), model) << "burst " << burst;
        for (int i = 0; i < polls; ++i) {
            const KeyString expected = model.empty() ? KeyString() : model.front();
            if (!model.empty()) model.pop_front();
            ASSERT_EQ(m.pollKey(), expected) << "burst " << burst << ", poll " << i;
        }
    }
}

TEST_F(KeyQueueTest, AClearedQueueTakesFifteenKeysAgain) {
    for (int n = 0; n < 9; ++n) m.pressKey(keyNumber(n));
    m.pollKey();
    MachineInternals::keyboard(m).queue.clear();
    EXPECT_EQ(m.pollKey(), "");
    for (int n = 0; n < 16; ++n) m.pressKey(keyNumber(100 + n));
    for (int n = 0; n < 15; ++n) EXPECT_EQ(m.pollKey(), keyNumber(100 + n)) << n;
    EXPECT_EQ(m.pollKey(), "");
}

}  // namespace
