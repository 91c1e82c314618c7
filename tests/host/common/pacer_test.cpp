// Pacing on a fake clock: waits once machine time has run ahead to where the
// picture is complete (a frame's end; outside frames, the poll or pause by
// which a frame's time has gathered), forgives real
// time running ahead, presents a changed picture where it is complete (a
// frame's end, a wait) at most once per refresh, and still every 50 ms through
// long drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/common/pacer.h"

namespace {

constexpr int64_t ms = 1'000'000;
constexpr int64_t refresh = 16 * ms;
constexpr int64_t portWrite = 30'000;

struct PacerTest : ::testing::Test {
    int64_t clock = 1000 * ms;  // real time, advanced only by waits and by the tests
    std::vector<int64_t> waits;
    std::vector<int64_t> presentedAt;
    int pumps = 0;
    int64_t eventAt = -1;                   // real time of a window event (a key, an expose) in a wait
    std::function<void()> onEvent = [] {};  // what the event does
    bool pictureChanged = false;
    int64_t machineTime = 0;

    host::Pacer pacer{{.now = [this] { return clock; },
                       .wait =
                           [this](int64_t ns) {
                               waits.push_back(ns);
                               if (eventAt < 0 || eventAt > clock + ns) return void(clock += ns);
                               clock = std::max(clock, eventAt);  // the wait ends with the event
                               eventAt = -1;
                               onEvent();
                           },
                       .present = [this] { presentedAt.push_back(clock); },
                       .pumpEvents = [this] { ++pumps; }},
                      refresh,
                      40 * ms};

    void pass(int64_t ns, bool frameEnds = false) {
        machineTime += ns;
        pacer.timePassed(machineTime, pictureChanged, frameEnds);
    }
    int64_t waited() const {
        int64_t total = 0;
        for (int64_t s : waits) total += s;
        return total;
    }
    // One frame of the tile game: a changed cell, the colour step's 128 port
    // writes, each changing the picture, then what is left of 40 ms.
    void frame() {
        const int64_t start = machineTime;
        pictureChanged = true;
        for (int i = 0; i < 128; ++i) {
            pictureChanged = true;
            pass(portWrite);
        }
        pass(start + 40 * ms - machineTime, true);
    }
};

TEST_F(PacerTest, LongWaitIsOneWaitOnTheWindowsEventsThatAKeyDoesNotShorten) {
    pass(45 * ms);  // the very first wait of a run counts too
    EXPECT_EQ(waits, std::vector<int64_t>{45 * ms});
    waits.clear();
    eventAt = clock + 5 * ms;
    pass(45 * ms);
    EXPECT_EQ(waits, (std::vector<int64_t>{45 * ms, 40 * ms}));
    EXPECT_EQ(clock, 1090 * ms);
}

TEST_F(PacerTest, ManySmallStepsRunAheadAndAreWaitedOffInOneWait) {
    pass(0);
    for (int i = 0; i < 1000; ++i) pass(portWrite);  // 30 ms of colour-port writes
    EXPECT_TRUE(waits.empty());
    pass(10 * ms, true);  // the frame's end
    EXPECT_EQ(waits, std::vector<int64_t>{40 * ms});
    waits.clear();
    // Drawing that goes on without a frame's end is waited off now and then.
    for (int i = 0; i < 3000; ++i) pass(portWrite);  // 90 ms
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_NEAR(double(waits[0]), 50.0 * ms, 0.1 * ms);
}

// Wake-ups: a frame loop waits once a frame whether a key came or not; a
// screen without frames waits once a frame's time of its polls and pauses.
TEST_F(PacerTest, AFrameIsOneWaitAtItsEndAndAScreenWithoutFramesOneAFramesTimeOfItsPolls) {
    frame();  // now in the frame loop
    for (const bool keyCame : {false, true, false}) {
        waits.clear();
        const int64_t start = machineTime;
        if (!keyCame) pass(10 * ms);  // the key poll that found nothing
        for (int i = 0; i < 128; ++i) {
            pictureChanged = true;
            pass(portWrite);
        }
        pass(start + 40 * ms - machineTime, true);
        EXPECT_EQ(waits, std::vector<int64_t>{40 * ms}) << (keyCame ? "with a key" : "without a key");
    }
    // A modal screen's turns: a poll, the colour step, a 35 ms pause; once the
    // frames have stopped for two frames' time, a turn is one wait.
    for (int turn = 0; turn < 4; ++turn) {
        pass(10 * ms);
        for (int i = 0; i < 128; ++i) pass(portWrite);
        pass(35 * ms);
    }
    waits.clear();
    pass(10 * ms);
    pass(35 * ms);
    EXPECT_EQ(waits, (std::vector<int64_t>{45 * ms}));
    // An editor's idle polls, each changing the picture (a blinking colour):
    // four of them are one wait and one presentation, made as the wait begins.
    waits.clear();
    presentedAt.clear();
    for (int poll = 0; poll < 40; ++poll) {
        pictureChanged = true;
        const int64_t before = clock;
        const size_t shown = presentedAt.size();
        pass(10 * ms);
        EXPECT_EQ(presentedAt.size(), shown + (poll % 4 == 3 ? 1 : 0)) << "poll " << poll;
        if (presentedAt.size() > shown) {
            EXPECT_EQ(presentedAt.back(), before) << "poll " << poll;
        }
    }
    EXPECT_EQ(waits, std::vector<int64_t>(10, 40 * ms));
    EXPECT_EQ(presentedAt.size(), 10u);
}

// The page gathers its polls itself (waking at a key): the pacer waits and
// presents at each poll or pause that reaches it.
TEST_F(PacerTest, WithoutGatheringEachPollIsWaitedAndPresented) {
    host::Pacer each{{.now = [this] { return clock; },
                      .wait = [this](int64_t ns) { clock += ns, waits.push_back(ns); },
                      .present = [this] { presentedAt.push_back(clock); },
                      .pumpEvents = [] {}},
                     refresh,
                     0};
    for (int poll = 1; poll <= 4; ++poll) {
        pictureChanged = true;
        each.timePassed(poll * 20 * ms, pictureChanged, false);
    }
    EXPECT_EQ(waits, std::vector<int64_t>(4, 20 * ms));
    EXPECT_EQ(presentedAt.size(), 4u);
}

TEST_F(PacerTest, RealTimeRunningAheadBuildsNoDebt) {
    pass(0);
    clock += 1000 * ms;  // a long stall, or slow drawing without waits
    pass(40 * ms);
    EXPECT_EQ(waited(), 40 * ms);  // the next wait is waited in full, not skipped
}

TEST_F(PacerTest, SmallLagIsMadeUpSoOvershootsDoNotAddUp) {
    pass(0);
    clock += 6 * ms;  // a presentation, or a wait that woke late
    pass(40 * ms, true);
    EXPECT_EQ(waited(), 34 * ms);
}

TEST_F(PacerTest, OneFramePresentedOnceWhenItsWaitBeginsAndNotBefore) {
    for (int f = 0; f < 10; ++f) {
        const size_t before = presentedAt.size();
        const int64_t start = machineTime;
        pictureChanged = true;
        for (int i = 0; i < 128; ++i) {
            pictureChanged = true;
            pass(portWrite);
            ASSERT_EQ(presentedAt.size(), before) << "frame " << f << ": shown half-way through its colour step";
        }
        const int64_t waitBegins = clock;
        pass(start + 40 * ms - machineTime, true);
        ASSERT_EQ(presentedAt.size(), before + 1) << "frame " << f;
        EXPECT_EQ(presentedAt.back(), waitBegins) << "frame " << f;
        EXPECT_FALSE(pictureChanged);
    }
}

// Where the picture is complete, by the length of the steps that end there:
// a frame's end, or outside frames a wait as long as an empty poll or longer
// that makes a frame's time.
TEST_F(PacerTest, WaitsThatMakeAFramesTimePresentAndShorterStepsDoNot) {
    struct Case {
        const char* what;
        std::vector<int64_t> steps;
        bool frameEnds, presents;
    };
    const Case cases[] = {
        {"an empty key poll", {10 * ms}, false, false},
        {"four empty key polls", {10 * ms, 10 * ms, 10 * ms, 10 * ms}, false, true},
        {"a modal screen's pause", {35 * ms}, false, false},
        {"a modal screen's poll and pause", {10 * ms, 35 * ms}, false, true},
        {"an animation's pause", {50 * ms}, false, true},
        {"an actor without a script", {1500'000}, false, false},
        {"a colour-port write", {portWrite}, false, false},
        {"the end of a frame that overran", {0}, true, true},
        {"the short end of a long frame", {1 * ms}, true, true},
    };
    for (const Case& c : cases) {
        clock += 100 * ms;  // long after the last presentation
        pass(0);            // and nothing left owing
        presentedAt.clear();
        pictureChanged = true;
        for (const int64_t step : c.steps) pass(step, c.frameEnds);
        EXPECT_EQ(!presentedAt.empty(), c.presents) << c.what;
        pictureChanged = false;
    }
}

TEST_F(PacerTest, AnUnchangedPictureIsNeverPresented) {
    for (int i = 0; i < 5; ++i) pass(40 * ms, true);
    pass(100 * ms);
    EXPECT_TRUE(presentedAt.empty());
}

TEST_F(PacerTest, LongDrawingWithoutWaitsIsShownEveryFiftyMilliseconds) {
    pass(0);
    // A slow modal screen: drawing whose steps are short and whose real time
    // runs ahead of them.
    for (int i = 0; i < 400; ++i) {
        pictureChanged = true;
        clock += 1 * ms;
        pass(portWrite);
    }
    ASSERT_GE(presentedAt.size(), 7u);
    EXPECT_GE(presentedAt[0] - (1000 * ms + 1 * ms), host::Pacer::longestUnshownNs);
    for (size_t i = 1; i < presentedAt.size(); ++i)
        EXPECT_NEAR(double(presentedAt[i] - presentedAt[i - 1]), double(host::Pacer::longestUnshownNs), 1.0 * ms);
    EXPECT_GT(pumps, 20) << "the window is heard during the drawing";
}

TEST_F(PacerTest, ACompletePictureTooSoonAfterTheLastIsShownInItsWait) {
    pass(0);
    pictureChanged = true;
    pass(10 * ms, true);  // a frame's short end: shown at once
    ASSERT_EQ(presentedAt.size(), 1u);
    pictureChanged = true;
    pass(20 * ms, true);  // 10 ms after: shown 6 ms into this wait
    ASSERT_EQ(presentedAt.size(), 2u);
    EXPECT_EQ(presentedAt[1] - presentedAt[0], refresh);
    EXPECT_EQ(waited(), 30 * ms) << "the wait keeps its length";

    // Too soon, with no wait to hold it: shown in the next frame's wait.
    pictureChanged = true;
    pass(1 * ms, true);  // a long frame's short end, 14 ms after the last
    EXPECT_EQ(presentedAt.size(), 2u);
    pass(10 * ms);  // the next frame's empty poll
    EXPECT_EQ(presentedAt.size(), 2u);
    pass(29 * ms, true);
    ASSERT_EQ(presentedAt.size(), 3u);
    EXPECT_EQ(presentedAt[2] - presentedAt[1], refresh);
}

TEST_F(PacerTest, WindowUncoveredDuringAWaitIsRedrawnThen) {
    pass(0);
    eventAt = clock + 100 * ms;
    onEvent = [&] { pictureChanged = true; };  // an expose event
    const int64_t start = clock;
    pass(300 * ms);
    EXPECT_EQ(presentedAt, std::vector<int64_t>{start + 100 * ms});
    EXPECT_EQ(clock, start + 300 * ms);
}

TEST_F(PacerTest, TwentyFiveFramesASecondAreTwentyFivePresentations) {
    for (int f = 0; f < 25; ++f) frame();
    EXPECT_EQ(presentedAt.size(), 25u);
    EXPECT_NEAR(double(clock - 1000 * ms), 1000.0 * ms, 2.0 * ms);
}

TEST_F(PacerTest, CloseDuringALongWaitEndsIt) {
    pass(0);
    struct Closed {};
    eventAt = clock + 5 * ms;
    onEvent = [&] { throw Closed{}; };
    EXPECT_THROW(pass(1000 * ms), Closed);
}

}  // namespace
