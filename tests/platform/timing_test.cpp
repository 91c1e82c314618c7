// Machine time: what counted loops, polls and colour-port writes cost, the
// pacing of frames, and when the picture counts as changed.
#include <gtest/gtest.h>

#include <vector>

#include "support/test_host.h"

namespace {

using platform::HostAccess;

using platform::emptyPollNs;
using platform::iterationNs;
using platform::portWriteNs;

// The tests read the machine's own clock, which advances by fixed costs and not with real time, so
// the results can be compared exactly and do not depend on the speed of the computer running them.
struct TimingTest : ::testing::Test, testing_support::ScreenFixture {};

TEST_F(TimingTest, EachKindOfWorkCostsItsMachineTime) {
    struct Case {
        const char* what;
        std::function<void(platform::Machine&)> work;
        int64_t costNs;
    };
    // Work that costs nothing is listed too: a poll is charged when it comes back empty, not when
    // it finds a key, and drawing is free whatever its size. The key is pressed before the poll
    // within the same entry.
    const Case cases[] = {
        {"a counted loop", [](platform::Machine& m) { m.countLoop(7001); }, 7001 * iterationNs},
        {"an empty loop of no steps", [](platform::Machine& m) { m.countLoop(0); }, 0},
        {"a poll that finds nothing", [](platform::Machine& m) { m.pollKey(); }, emptyPollNs},
        {"a poll that finds a key", [](platform::Machine& m) { m.pressKey("a"), m.pollKey(); }, 0},
        {"three colour writes",
         [](platform::Machine& m) {
             for (int i = 0; i < 3; ++i) m.dacWrite(platform::dacDataPort, 1);
         },
         3 * portWriteNs},
        {"drawing",
         [](platform::Machine& m) { m.drawLine(0, 0, 319, 199, 4, platform::solidStyle, platform::filledBoxKind); }, 0},
    };
    for (const Case& c : cases) {
        // The clock runs on from case to case, so the cost is taken as a difference.
        const int64_t before = HostAccess::machineTimeNs(m);
        c.work(m);
        EXPECT_EQ(HostAccess::machineTimeNs(m) - before, c.costNs) << c.what;
    }
}

TEST_F(TimingTest, TheFadeInTakesAboutHalfASecond) {
    // 17 levels × 256 entries × (one index write + three component writes)
    const int64_t before = HostAccess::machineTimeNs(m);
    // 17 * 256 * 4 makes 17408 port writes. The limits below therefore hold as long as one write
    // costs between about 17 and 57 microseconds.
    for (int level = 0; level <= 64; level += 4)
        for (int n = 0; n < 256; ++n) {
            m.dacWrite(platform::dacWriteIndexPort, uint8_t(n));
            // The level is scaled to the 6-bit range of a colour component: 32 gives 31 and 64
            // gives 63.
            for (int c = 0; c < 3; ++c) m.dacWrite(platform::dacDataPort, uint8_t(level * 63 / 64));
        }
    const double seconds = double(HostAccess::machineTimeNs(m) - before) / 1e9;
    EXPECT_GT(seconds, 0.3);
    EXPECT_LT(seconds, 1.0);
}

TEST_F(TimingTest, FramesArePaddedToTheirPeriodWithoutCatchingUp) {
    // Starts the frame now, so that time spent before the test does not count towards its first
    // period.
    platform::MachineInternals::frameStartNs(m) = HostAccess::machineTimeNs(m);
    const int64_t start = HostAccess::machineTimeNs(m);
    m.pollKey();  // a short frame
    m.paceFrame();
    // The poll has used emptyPollNs of the period, and pacing adds just the rest; together they
    // make exactly one period.
    EXPECT_EQ(HostAccess::machineTimeNs(m), start + platform::framePeriodNs);

    m.countLoop(3 * platform::framePeriodNs / iterationNs);  // a frame three periods long
    const int64_t overran = HostAccess::machineTimeNs(m);
    // The period is already used up, so no time is added, but this moment must become the start of
    // the next frame.
    m.paceFrame();
    EXPECT_EQ(HostAccess::machineTimeNs(m), overran) << "an overrun frame is not padded";
    m.paceFrame();
    // If the next frame were counted from where the overrun frame should have ended, this call
    // would add nothing. A whole period shows that lost time is not made up.
    EXPECT_EQ(HostAccess::machineTimeNs(m), overran + platform::framePeriodNs) << "and the next frame owes nothing";
}

// The host is told where a frame ends, also when an overrun frame leaves
// nothing to wait: that is where its picture is complete.
TEST(FrameEndTest, TheHostHearsOfEveryFrameEndAndOfNoOtherStep) {
    // One call of the host: the machine time since the call before it, and whether a frame ended
    // there. The defaulted comparison covers both members.
    struct Step {
        int64_t ns;
        bool frameEnds;
        bool operator==(const Step&) const = default;
    };
    // Records the calls in order and turns the running clock into differences. The first one
    // counts from 0, so it would also show any time charged before the first loop.
    struct RecordingHost : testing_support::TestHost {
        std::vector<Step> steps;
        int64_t last = 0;
        void timePassed(platform::Machine& m) override {
            steps.push_back({HostAccess::machineTimeNs(m) - last, HostAccess::frameEnds(m)});
            last = HostAccess::machineTimeNs(m);
        }
    } host;
    host.idleAllowed = 10;
    platform::Machine m(host, "TEST    ");
    m.countLoop(2);
    m.paceFrame();
    m.countLoop(10 * platform::framePeriodNs / iterationNs);
    m.paceFrame();  // overran: nothing left of it
    m.pollKey();
    // The two loop steps use 2 * iterationNs of the first period, so pacing waits for the
    // remainder. The fourth entry is the important one: the overrun frame has no time left to
    // wait, and its end is reported all the same.
    const std::vector<Step> expected = {{2 * iterationNs, false},
                                        {platform::framePeriodNs - 2 * iterationNs, true},
                                        {10 * platform::framePeriodNs, false},
                                        {0, true},
                                        {emptyPollNs, false}};
    // A wrong number of steps stops the test here, before the loop indexes both lists by the
    // expected size.
    ASSERT_EQ(host.steps.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(host.steps[i] == expected[i])
            << "step " << i << ": " << host.steps[i].ns << " ns, frame end " << host.steps[i].frameEnds;
}

TEST_F(TimingTest, OnlyWritesMarkThePictureChanged) {
    struct Case {
        const char* what;
        std::function<void(platform::Machine&)> work;
        bool changes;
    };
    // Colour changes count as well as pixels, because they alter what is seen without touching the
    // screen memory. Choosing the write index alters nothing until a component follows.
    const Case cases[] = {
        {"reading a pixel", [](platform::Machine& m) { m.readPoint(5, 5); }, false},
        {"reading a colour port", [](platform::Machine& m) { m.dacRead(platform::dacDataPort); }, false},
        {"setting the write index", [](platform::Machine& m) { m.dacWrite(platform::dacWriteIndexPort, 7); }, false},
        {"an empty poll", [](platform::Machine& m) { m.pollKey(); }, false},
        {"a plotted point", [](platform::Machine& m) { m.plotPoint(5, 5, 4); }, true},
        {"a colour component", [](platform::Machine& m) { m.dacWrite(platform::dacDataPort, 7); }, true},
        {"a palette entry", [](platform::Machine& m) { m.setPalette(3, 63); }, true},
        {"printed text", [](platform::Machine& m) { m.printText("A", false); }, true},
    };
    for (const Case& c : cases) {
        // Cleared for each case; otherwise one drawing case would make the later ones pass or fail
        // regardless of their own work.
        HostAccess::pictureChanged(m) = false;
        c.work(m);
        EXPECT_EQ(HostAccess::pictureChanged(m), c.changes) << c.what;
    }
}

}  // namespace
