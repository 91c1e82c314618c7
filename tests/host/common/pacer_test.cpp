// Pacing on a fake clock: sleeps while machine time is ahead, forgives real
// time running ahead, presents changed pictures at most once per refresh, and
// keeps the window's events flowing through long waits.
#include <gtest/gtest.h>

#include <vector>

#include "host/common/pacer.h"

namespace {

constexpr int64_t ms = 1'000'000;
constexpr int64_t refresh = 16 * ms;

struct PacerTest : ::testing::Test {
    int64_t clock = 1000 * ms;  // real time, advanced only by sleeps and by the tests
    std::vector<int64_t> sleeps;
    std::vector<int64_t> presentedAt;
    int pumps = 0;
    std::function<void()> onPump = [] {};
    bool pictureChanged = false;
    int64_t machineTime = 0;

    host::Pacer pacer{{.now = [this] { return clock; },
                       .sleep = [this](int64_t ns) { sleeps.push_back(ns), clock += ns; },
                       .present = [this] { presentedAt.push_back(clock); },
                       .pumpEvents = [this] { ++pumps, onPump(); }},
                      refresh};

    void pass(int64_t ns) {
        machineTime += ns;
        pacer.timePassed(machineTime, pictureChanged);
    }
    int64_t slept() const {
        int64_t total = 0;
        for (int64_t s : sleeps) total += s;
        return total;
    }
};

TEST_F(PacerTest, LongWaitSleepsItsLengthInSlicesWithEventsBetween) {
    pass(35 * ms);  // the very first wait of a run counts too
    EXPECT_EQ(slept(), 35 * ms);
    EXPECT_GE(sleeps.size(), 4u);  // never one blind 35 ms sleep
    for (int64_t s : sleeps) EXPECT_LE(s, 10 * ms);
    EXPECT_GE(pumps, int(sleeps.size()));
}

TEST_F(PacerTest, ManySmallStepsSleepOnlyWhenAheadBySomeMilliseconds) {
    pass(0);
    for (int i = 0; i < 60; ++i) pass(30'000);  // 1.8 ms of colour-port writes
    EXPECT_TRUE(sleeps.empty());
    for (int i = 0; i < 1000 - 60; ++i) pass(30'000);
    EXPECT_NEAR(double(slept()), 30.0 * ms, 2.0 * ms);  // 1000 writes: 30 ms in all
}

TEST_F(PacerTest, RealTimeRunningAheadBuildsNoDebt) {
    pass(0);
    clock += 1000 * ms;  // a long stall, or slow drawing without waits
    pass(10 * ms);
    EXPECT_EQ(slept(), 10 * ms);  // the next wait is slept in full, not skipped
}

TEST_F(PacerTest, SmallLagIsMadeUpSoOvershootsDoNotAddUp) {
    pass(0);
    clock += 6 * ms;  // a presentation, or a sleep that woke late
    pass(10 * ms);
    EXPECT_EQ(slept(), 4 * ms);
}

TEST_F(PacerTest, PresentsOnlyWhenThePictureChanged) {
    pass(0);
    pass(100 * ms);
    EXPECT_TRUE(presentedAt.empty());

    pictureChanged = true;
    pass(0);
    EXPECT_EQ(presentedAt.size(), 1u);
    EXPECT_FALSE(pictureChanged);
}

TEST_F(PacerTest, PresentsAtMostOncePerRefresh) {
    pass(0);
    pictureChanged = true;
    pass(0);
    ASSERT_EQ(presentedAt.size(), 1u);

    // Drawing goes on without waits: the next presentation waits for the refresh.
    clock += 5 * ms;
    pictureChanged = true;
    pass(0);
    EXPECT_EQ(presentedAt.size(), 1u);
    EXPECT_TRUE(pictureChanged);
    clock += 11 * ms;
    pass(0);
    EXPECT_EQ(presentedAt.size(), 2u);
    EXPECT_EQ(presentedAt[1] - presentedAt[0], refresh);
}

TEST_F(PacerTest, ChangedPictureIsShownBeforeAndDuringALongWait) {
    pass(0);
    pictureChanged = true;
    int64_t start = clock;
    pass(1000 * ms);  // the error report's pause
    ASSERT_FALSE(presentedAt.empty());
    EXPECT_EQ(presentedAt[0], start);

    // A change that arrives just after a presentation is shown one refresh later,
    // not after the wait.
    presentedAt.clear();
    sleeps.clear();
    pass(0);
    clock += 1 * ms;
    pictureChanged = true;
    pass(0);  // too soon after the last
    int64_t changedAt = clock;
    pass(200 * ms);
    ASSERT_EQ(presentedAt.size(), 1u);
    EXPECT_LE(presentedAt[0] - changedAt, refresh);
}

TEST_F(PacerTest, WindowUncoveredDuringAWaitIsRedrawnThen) {
    pass(0);
    int turn = 0;
    onPump = [&] {
        if (++turn == 3) pictureChanged = true;  // an expose event
    };
    pass(300 * ms);
    ASSERT_EQ(presentedAt.size(), 1u);
    EXPECT_LT(presentedAt[0], clock - 200 * ms);
}

TEST_F(PacerTest, CloseDuringALongWaitEndsItAtOnce) {
    pass(0);
    struct Closed {};
    onPump = [&] {
        if (pumps == 3) throw Closed{};
    };
    EXPECT_THROW(pass(1000 * ms), Closed);
    EXPECT_LE(slept(), 30 * ms);
}

}  // namespace
