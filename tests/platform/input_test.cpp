// Function-key texts, reading typed characters, the clock and the random generator.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <vector>

#include "platform/keys.h"
#include "support/test_host.h"

namespace {

using platform::MachineInternals;

using testing_support::errorOf;

using platform::KeyString;
using platform::Text;
namespace keys = platform::keys;

// Runs a machine against a scripted host to check what reaches a program as typed input, clock
// time and random numbers. Keys arrive by two ways: pressed into the machine's own queue, or left
// in host.keys for a blocking read to fetch. pollKey takes one key per call and gives an empty
// string when none waits. The generator's state is read through MachineInternals, so seeding and
// stepping can be checked bit for bit.
struct InputTest : ::testing::Test {
    testing_support::TestHost host;
    platform::Machine m{host, "TEST    "};
};

TEST_F(InputTest, FunctionKeyDeliversItsText) {
    m.setFunctionKey(1, Text(1, '\x01'));
    m.pressFunctionKey(1);
    EXPECT_EQ(m.pollKey(), Text(1, '\x01'));
    EXPECT_EQ(m.pollKey(), "");
}

TEST_F(InputTest, FunctionKeyTextIsCutToFifteenCharacters) {
    m.setFunctionKey(10, "ABCDEFGHIJKLMNOPQRST");
    m.pressFunctionKey(10);
    Text delivered;
    for (KeyString key = m.pollKey(); !key.empty(); key = m.pollKey()) delivered += key;
    EXPECT_EQ(delivered, "ABCDEFGHIJKLMNO");
}

TEST_F(InputTest, FunctionKeyNumberOutsideOneToTen) {
    for (int n : {0, 11, -1}) {
        EXPECT_EQ(errorOf([&] { m.setFunctionKey(n, "x"); }), platform::msg::illegalFunctionCall) << n;
    }
}

TEST_F(InputTest, ReadKeysWaitsForTypedCharactersAndPassesOverKeyCodes) {
    // The read takes "4", passes over both cursor keys without counting them, takes "2" and stops,
    // so "9" must still be with the host.
    host.keys = {"4", keys::extendedKey(keys::cursorUp), keys::extendedKey(keys::cursorRight), "2", "9"};
    EXPECT_EQ(m.readKeys(2), "42");
    EXPECT_EQ(host.keys, std::deque<KeyString>{"9"});  // nothing more was taken
}

TEST_F(InputTest, ReadKeysTakesExactlyNFromTheQueue) {
    for (const char* key : {"1", "2", "3"}) m.pressKey(key);
    EXPECT_EQ(m.readKeys(2), "12");
    EXPECT_EQ(m.pollKey(), "3");
}

TEST_F(InputTest, ReadKeysCountsAFunctionKeyTextAsItsCharacters) {
    m.setFunctionKey(2, "17");
    m.pressFunctionKey(2);
    EXPECT_EQ(m.readKeys(2), "17");
}

TEST_F(InputTest, ReadKeysOfZeroAndNegativeCounts) {
    EXPECT_EQ(m.readKeys(0), "");
    // A count of zero returns at once, without asking the host for a key.
    EXPECT_EQ(host.keyWantedCalls, 0);
    EXPECT_EQ(errorOf([&] { m.readKeys(-1); }), platform::msg::illegalFunctionCall);
}

TEST_F(InputTest, ClockSecondsHasHundredths) {
    host.clock = 45296.37;  // 12:34:56.37
    // The expected value is 4529637 / 100. 4529637 lies below 2^24, so the float holds it exactly
    // and the comparison can be exact.
    EXPECT_EQ(m.clockSeconds(), float(((12 * 60 + 34) * 60 + 56) * 100 + 37) / 100.0f);
    host.clock = 0;
    EXPECT_EQ(m.clockSeconds(), 0.0f);
}

TEST_F(InputTest, RandomSequenceFromTheStartState) {
    const float first = m.randomUnit();
    // The state is advanced before the value is formed: the new state over 2^24 is the number
    // returned, which keeps it below 1.
    EXPECT_EQ(MachineInternals::randomState(m), 11837123u);
    EXPECT_EQ(first, 11837123.0f / 16777216.0f);
    EXPECT_NEAR(first, 0.70554751, 1e-7);
    const float second = m.randomUnit();
    EXPECT_EQ(MachineInternals::randomState(m), 8949370u);
    EXPECT_NEAR(second, 0.53342402, 1e-7);
}

TEST_F(InputTest, SeedTakesBytesFourToSevenAndKeepsTheLowByte) {
    m.randomUnit();          // state 11837123, low byte 0xC3
    m.seedRandom(45296.37);  // bytes 4..7: 0B 1E E6 40, so 0x1E0B ^ 0x40E6 = 0x5EED
    EXPECT_EQ(MachineInternals::randomState(m), 0x5EEDC3u);
    // The upper two bytes are replaced, not mixed with the 0x5EED of the seed before; only 0xC3
    // lives on.
    m.seedRandom(-1.0);  // BF F0 in bytes 7, 6: 0x0000 ^ 0xBFF0
    EXPECT_EQ(MachineInternals::randomState(m), 0xBFF0C3u);
}

TEST_F(InputTest, SeedsAgreeingInBytesFourToSevenGiveTheSameSequence) {
    // Each call builds a new machine, because seeding keeps the state's low byte and an earlier
    // sequence would otherwise leak into the next.
    auto sequence = [](double seed) {
        testing_support::TestHost h;
        platform::Machine machine{h, "TEST    "};
        machine.seedRandom(seed);
        std::vector<float> values;
        for (int i = 0; i < 5; ++i) values.push_back(machine.randomUnit());
        return values;
    };
    const double seed = 45296.37;
    // The mask is widened without sign, so only bytes 0 to 3 of the double change.
    const double lowBytesChanged = std::bit_cast<double>(std::bit_cast<uint64_t>(seed) ^ 0xFFFFFFFFu);
    const double byteSixChanged = std::bit_cast<double>(std::bit_cast<uint64_t>(seed) ^ (uint64_t(1) << 48));
    EXPECT_EQ(sequence(seed), sequence(lowBytesChanged));
    EXPECT_NE(sequence(seed), sequence(byteSixChanged));
    EXPECT_NE(sequence(seed), sequence(-seed));  // the maze seeds with the negated clock
}

}  // namespace
