// The machine's pointer queue: nothing reaches a program that did not take the
// pointer, events come out in their order, waiting moves merge, a full ring
// drops, a key wait drops what the pointer did, and an inner program sees none.
// The clipboard likewise: only a program that takes it reads or writes it.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <vector>

#include "platform/host_access.h"
#include "platform/run_program.h"
#include "support/test_host.h"

namespace {

using platform::PointerEvent;

struct PointerTest : ::testing::Test {
    testing_support::TestHost host;
    platform::Machine m{host, "TEST    "};

    std::vector<PointerEvent> drain() {
        std::vector<PointerEvent> events;
        while (const std::optional<PointerEvent> e = m.pollPointer()) events.push_back(*e);
        return events;
    }
};

PointerEvent move(int16_t x, int16_t y) { return {PointerEvent::move, 0, 0, x, y}; }
PointerEvent press(int16_t x, int16_t y) { return {PointerEvent::press, platform::firstButton, 1, x, y}; }
PointerEvent release(int16_t x, int16_t y) { return {PointerEvent::release, platform::firstButton, 0, x, y}; }

TEST_F(PointerTest, AProgramThatDidNotTakeThePointerGetsNothing) {
    m.queuePointer(press(1, 2));
    m.queuePointer(move(3, 4));
    EXPECT_FALSE(platform::HostAccess::takesPointer(m));
    EXPECT_TRUE(drain().empty());
    m.takePointer();  // what came before is gone, not kept for later
    EXPECT_TRUE(drain().empty());
}

TEST_F(PointerTest, EventsComeOutInTheirOrderAndWaitingMovesMerge) {
    m.takePointer();
    const std::vector<std::pair<PointerEvent, bool>> sequence{
        {move(1, 1), true},  {move(2, 2), false}, {move(3, 3), false},  // one move, to where it ended
        {press(3, 3), true}, {move(4, 4), true},  {move(5, 5), false}, {release(5, 5), true}, {move(6, 6), true},
    };
    std::vector<PointerEvent> expected;
    for (const auto& [event, kept] : sequence) {
        m.queuePointer(event);
        if (kept)
            expected.push_back(event);
        else
            expected.back() = event;
    }
    EXPECT_EQ(drain(), expected);
    // Against a model, across many wraps of the ring: bursts of presses and
    // releases (which never merge) and takes of changing sizes.
    std::deque<PointerEvent> model;
    int next = 0;
    for (int burst = 0; burst < 100; ++burst) {
        for (int i = 0; i < (burst * 7) % 41; ++i, ++next) {
            const PointerEvent e = next % 2 ? release(int16_t(next % 320), 1) : press(int16_t(next % 320), 2);
            m.queuePointer(e);
            if (model.size() < platform::pointerQueueSize) model.push_back(e);
        }
        for (int i = 0; i < (burst * 5) % 37; ++i) {
            const std::optional<PointerEvent> got = m.pollPointer();
            ASSERT_EQ(got.has_value(), !model.empty()) << "burst " << burst;
            if (!got) break;
            ASSERT_EQ(*got, model.front()) << "burst " << burst;
            model.pop_front();
        }
    }
}

TEST_F(PointerTest, AFullRingDropsPressesButAMoveStillTakesTheLastPlace) {
    m.takePointer();
    for (int i = 0; i < int(platform::pointerQueueSize) - 1; ++i) m.queuePointer(press(int16_t(i), 0));
    m.queuePointer(move(100, 100));
    m.queuePointer(move(101, 101));     // merges with the waiting move
    m.queuePointer(release(102, 102));  // no place left
    const std::vector<PointerEvent> events = drain();
    ASSERT_EQ(events.size(), platform::pointerQueueSize);
    EXPECT_EQ(events.back(), move(101, 101));
}

TEST_F(PointerTest, AKeyWaitDropsWhatThePointerDidMeanwhile) {
    m.takePointer();
    m.queuePointer(press(1, 1));
    host.keys = {"a"};
    m.waitForKey();
    EXPECT_TRUE(drain().empty());
    EXPECT_EQ(m.pollKey(), "a");
    m.queuePointer(release(1, 1));  // a poll leaves the pointer's events to be taken
    m.pollKey();
    EXPECT_EQ(drain(), std::vector<PointerEvent>{release(1, 1)});
}

TEST_F(PointerTest, AnInnerProgramSeesNoPointerAndTheOuterOneKeepsIt) {
    m.takePointer();
    m.queuePointer(press(1, 1));
    bool innerTakes = true;
    std::optional<PointerEvent> innerGot;
    platform::runInside(
        m,
        [&](platform::Machine& inner) {
            innerTakes = platform::HostAccess::takesPointer(inner);
            inner.queuePointer(move(2, 2));
            innerGot = inner.pollPointer();
        },
        "INNER   ", ".");
    EXPECT_FALSE(innerTakes);
    EXPECT_FALSE(innerGot);
    EXPECT_TRUE(platform::HostAccess::takesPointer(m));
    EXPECT_TRUE(drain().empty());  // the press before the inner run belonged to nothing after it
    m.queuePointer(move(3, 3));
    EXPECT_EQ(drain(), std::vector<PointerEvent>{move(3, 3)});
}

TEST_F(PointerTest, OnlyAProgramThatTakesTheClipboardReadsOrWritesIt) {
    host.clipboard = "say 1";
    char room[3];
    EXPECT_EQ(m.readClipboard(room), 0u);
    m.writeClipboard("gone");
    EXPECT_EQ(host.clipboard, "say 1");
    m.takeClipboard();
    EXPECT_EQ(m.readClipboard(room), 5u);  // the whole length, what fits copied
    EXPECT_EQ(std::string(room, 3), "say");
    size_t innerRead = 1;
    platform::runInside(
        m,
        [&](platform::Machine& inner) {
            innerRead = inner.readClipboard(room);
            inner.writeClipboard("inner");
        },
        "INNER   ", ".");
    EXPECT_EQ(innerRead, 0u);
    EXPECT_EQ(host.clipboard, "say 1");
    m.writeClipboard("kept");
    EXPECT_EQ(host.clipboard, "kept");
}

}  // namespace
