// Game pads as keyboards: the keys the running program declared, a press queued once
// however long it is held, held directions repeating into an empty queue
// only, the stick with its two marks, and a pad that goes away.
#include "host/common/pad_keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/keys.h"
#include "support/machine_internals.h"
#include "support/test_host.h"

namespace {

using host::PadButton;
using platform::KeyString;
using platform::MachineInternals;
namespace keys = platform::keys;

const KeyString up = keys::extendedKey(keys::cursorUp), down = keys::extendedKey(keys::cursorDown),
                left = keys::extendedKey(keys::cursorLeft), right = keys::extendedKey(keys::cursorRight);
constexpr int64_t ms = 1'000'000;

// What a program that fires with its face buttons declares, as fief does.
// (Each key a string of its own, moved in: GCC 12 at -O3 warns falsely of a
// string assigned from a literal.)
platform::PadKeyTable firingKeys() {
    platform::PadKeyTable table = platform::defaultPadKeys();
    table[int(PadButton::top)] = KeyString("8");
    table[int(PadButton::bottom)] = KeyString("2");
    table[int(PadButton::leftFace)] = KeyString("4");
    table[int(PadButton::rightFace)] = KeyString("6");
    table[int(PadButton::start)] = KeyString("p");
    table[int(PadButton::back)] = keys::characterKey(keys::escape);
    return table;
}

struct PadTest : ::testing::Test {
    testing_support::TestHost testHost;
    platform::Machine m{testHost, "PROGRAM "};
    host::PadKeys pad;

    void SetUp() override { m.declarePadKeys(firingKeys()); }

    std::vector<KeyString> taken() { return takenFrom(m); }
    static std::vector<KeyString> takenFrom(platform::Machine& on) {
        std::vector<KeyString> got;
        auto& queue = MachineInternals::keyboard(on).queue;
        while (!queue.empty()) got.push_back(queue.pop());
        return got;
    }
    // The keys one press of `button` queues.
    std::vector<KeyString> pressed(PadButton button, platform::Machine& on) {
        pad.buttonDown(button, 0, on);
        pad.buttonUp(button);
        return takenFrom(on);
    }
};

// Each button gives the key the running program declared, and a program
// that declared none gets the directions and Enter.
TEST_F(PadTest, EachButtonGivesTheKeyTheProgramDeclared) {
    const struct {
        PadButton button;
        KeyString declared, undeclared;
    } cases[] = {
        {PadButton::up, up, up},
        {PadButton::down, down, down},
        {PadButton::left, left, left},
        {PadButton::right, right, right},
        {PadButton::top, "8", ""},
        {PadButton::bottom, "2", ""},
        {PadButton::leftFace, "4", ""},
        {PadButton::rightFace, "6", ""},
        {PadButton::start, "p", keys::characterKey(keys::enter)},
        {PadButton::back, keys::characterKey(keys::escape), ""},
    };
    testing_support::TestHost otherHost;
    platform::Machine undeclared{otherHost, "PROGRAM "};
    auto queued = [](const KeyString& key) { return key.empty() ? std::vector<KeyString>{} : std::vector{key}; };
    for (const auto& c : cases) {
        EXPECT_EQ(pressed(c.button, m), queued(c.declared)) << int(c.button);
        EXPECT_EQ(pressed(c.button, undeclared), queued(c.undeclared)) << int(c.button);
    }
}

TEST_F(PadTest, APressIsQueuedOnceAndFollowsTheRunningProgram) {
    pad.buttonDown(PadButton::top, 0, m);
    pad.buttonDown(PadButton::top, 1 * ms, m);  // still held: SDL tells a press once, a second one is nothing
    pad.buttonUp(PadButton::top);
    pad.buttonDown(PadButton::top, 2 * ms, m);
    EXPECT_EQ(taken(), (std::vector<KeyString>{"8", "8"}));

    m.declarePadKeys(platform::defaultPadKeys());  // another program declares its own table
    pad.buttonDown(PadButton::start, 3 * ms, m);
    pad.buttonDown(PadButton::bottom, 3 * ms, m);  // no key there
    EXPECT_EQ(taken(), (std::vector<KeyString>{keys::characterKey(keys::enter)}));
}

// A direction the program leaves without a key gives nothing, and does not
// keep a direction held before it repeating.
TEST_F(PadTest, ADirectionWithoutAKeyGivesNothing) {
    platform::PadKeyTable table = firingKeys();
    table[int(PadButton::up)] = "";
    m.declarePadKeys(table);
    pad.buttonDown(PadButton::right, 0, m);
    pad.buttonDown(PadButton::up, 1 * ms, m);
    pad.keyWanted(1000 * ms, m);
    EXPECT_EQ(taken(), (std::vector<KeyString>{right}));
}

TEST_F(PadTest, AHeldDirectionRepeatsIntoAnEmptyQueueUntilLetGo) {
    pad.buttonDown(PadButton::right, 0, m);
    EXPECT_EQ(taken(), (std::vector<KeyString>{right}));
    pad.keyWanted(399 * ms, m);  // not yet
    EXPECT_TRUE(taken().empty());
    pad.keyWanted(400 * ms, m);
    pad.keyWanted(401 * ms, m);  // one a repeat interval
    EXPECT_EQ(taken(), (std::vector<KeyString>{right}));
    pad.keyWanted(480 * ms, m);
    pad.keyWanted(560 * ms, m);  // the queue still holds the last one: nothing piles up
    EXPECT_EQ(taken(), (std::vector<KeyString>{right}));
    pad.buttonUp(PadButton::right);
    pad.keyWanted(900 * ms, m);
    EXPECT_TRUE(taken().empty());
}

TEST_F(PadTest, TheStickPushesPastOneMarkAndLetsGoBelowTheOther) {
    pad.stickMoved(0, 15999, 0, m);  // not far enough
    pad.stickMoved(0, 16000, 1 * ms, m);
    pad.stickMoved(0, 9000, 2 * ms, m);  // between the marks: still held
    pad.stickMoved(0, 16000, 3 * ms, m);
    pad.stickMoved(0, 7999, 4 * ms, m);  // let go
    pad.stickMoved(0, -20000, 5 * ms, m);
    pad.stickMoved(1, -32768, 6 * ms, m);
    pad.stickMoved(1, 32767, 7 * ms, m);  // straight through to the other side
    pad.stickMoved(2, 32767, 8 * ms, m);  // another axis: nothing
    EXPECT_EQ(taken(), (std::vector<KeyString>{right, left, up, down}));
    pad.keyWanted(7 * ms + 400 * ms, m);  // the last direction pushed repeats
    EXPECT_EQ(taken(), (std::vector<KeyString>{down}));
}

TEST_F(PadTest, APadThatGoesAwayHoldsNothing) {
    pad.buttonDown(PadButton::left, 0, m);
    pad.stickMoved(1, 30000, 0, m);
    taken();
    pad.releaseAll();
    pad.keyWanted(2000 * ms, m);
    EXPECT_TRUE(taken().empty());
    pad.buttonDown(PadButton::left, 2001 * ms, m);  // pressed again after it came back
    pad.stickMoved(1, 30000, 2001 * ms, m);
    EXPECT_EQ(taken(), (std::vector<KeyString>{left, down}));
}

// The page reads the browser's pads whole: the standard layout's buttons by
// place, each change once, the stick as the window's.
TEST_F(PadTest, APadReadWholeGivesWhatChangedSinceTheLastReading) {
    const uint32_t y = 1u << 3, a = 1u << 0, start = 1u << 9, dpadLeft = 1u << 14, guide = 1u << 16;
    pad.padRead(y | guide, 0, 0, 0, m);
    pad.padRead(y | a, 0, 0, 1 * ms, m);  // Y still held
    pad.padRead(a | start | dpadLeft, 0, 0, 2 * ms, m);
    pad.padRead(0, 0, 20000, 3 * ms, m);
    pad.padRead(0, 0, 20000, 4 * ms, m);
    EXPECT_EQ(taken(), (std::vector<KeyString>{"8", "2", "p", left, down}));
    const int faces[] = {0, 1, 2, 3};
    const PadButton places[] = {PadButton::bottom, PadButton::rightFace, PadButton::leftFace, PadButton::top};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(host::standardPadButton(faces[i]), places[i]);
    EXPECT_EQ(host::standardPadButton(16), std::nullopt);
}

}  // namespace
