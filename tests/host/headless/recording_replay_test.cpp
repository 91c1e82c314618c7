// A run recorded as a window records it replays headless to the same keys at
// the same polls and the same clock readings: keys arriving several at once,
// between polls, into a full queue, and clock readings during the run; and
// the pointer's events in their order among the keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "host/common/key_recorder.h"
#include "host/common/key_script.h"
#include "host/headless/headless_host.h"
#include "platform/host_access.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/run_program.h"

namespace {

using platform::KeyString;
using platform::PointerEvent;
namespace keys = platform::keys;

// Stands in for the window: keys come in at given key requests or given
// steps of time, the clock runs on, and everything reaches the recorder the
// way the window's recording sees it (the keys the queue took, the requests
// that found none, each clock reading).
class RecordedHost : public platform::Host {
public:
    struct Arrival {
        bool atKeyRequest;  // else at a step of time
        int when;           // which request or step, from 0
        std::vector<KeyString> keys;
        std::vector<PointerEvent> pointer = {};  // queued after the keys
    };
    explicit RecordedHost(std::vector<Arrival> arrivals) : arrivals_(std::move(arrivals)) {}

    void keyWanted(platform::Machine& m) override {
        deliver(m, true, requests_++);
        if (!platform::HostAccess::keysWaiting(m)) recorder.emptyPoll();
        if (requests_ > 400) throw platform::RunEnd{platform::RunEnd::closed};
    }
    void timePassed(platform::Machine& m) override { deliver(m, false, steps_++); }
    void pointerTaken(platform::Machine& m, const PointerEvent& event) override {
        recorder.pointerTaken(event, platform::HostAccess::keyQueue(m).size());
    }
    double timeOfDay() override {
        clock_ += 1.25;
        recorder.clockRead(clock_);
        return clock_;
    }
    void terminalKeyWait() override {}

    host::KeyRecorder recorder;

private:
    void deliver(platform::Machine& m, bool atKeyRequest, int when) {
        for (const Arrival& a : arrivals_) {
            if (a.atKeyRequest != atKeyRequest || a.when != when) continue;
            const size_t before = platform::HostAccess::keyQueue(m).size();
            for (const KeyString& k : a.keys) m.pressKey(k);
            size_t i = 0;
            for (const KeyString& k : platform::HostAccess::keyQueue(m))
                if (i++ >= before) recorder.keyQueued(k);
            for (const PointerEvent& e : a.pointer) m.queuePointer(e);
        }
    }

    std::vector<Arrival> arrivals_;
    int requests_ = 0, steps_ = 0;
    double clock_ = 3600;
};

// What a program saw: each poll's key, the clock readings, the keys a key
// wait read; it polls, waits, reads the clock again half-way.
std::vector<std::string> run(platform::Host& host) {
    std::vector<std::string> observed;
    platform::Machine m(host, "TEST    ");
    platform::runProgram(m, [&observed](platform::Machine& m) {
        observed.push_back("clock " + std::to_string(m.clockSeconds()));
        for (int poll = 0; poll < 120; ++poll) {
            const KeyString k = m.pollKey();
            if (!k.empty()) observed.push_back(std::to_string(poll) + " " + host::keyToken(k));
            if (poll % 7 == 0) m.countLoop(1000);
            if (poll == 60) observed.push_back("clock " + std::to_string(m.clockSeconds()));
            if (poll == 80) observed.push_back("read " + m.readKeys(3));
        }
    });
    return observed;
}

TEST(RecordingReplay, TheReplaySeesWhatTheRecordedRunSaw) {
    const KeyString up = keys::extendedKey(keys::cursorUp), f2 = keys::extendedKey(keys::functionKeyScan(2));
    std::vector<KeyString> twenty;
    for (int i = 0; i < 20; ++i) twenty.push_back(keys::characterKey(char('a' + i)));
    RecordedHost recorded({
        {true, 3, {up}},
        {true, 5, {"x", "y", "#"}},                      // several keys in one request
        {false, 20, {keys::characterKey(keys::enter)}},  // between polls
        {false, 21, {f2}},
        {true, 30, twenty},  // the queue takes 15 of them
        {true, 90, {"1", "2", "3", "4"}},
    });
    const std::vector<std::string> original = run(recorded);
    const std::string script = recorded.recorder.script("a test run");

    host::HeadlessHost replay(host::parseKeyScript(script, "rec.keys"), {0, 0, "."});
    const std::vector<std::string> replayed = run(replay);
    EXPECT_EQ(replayed, original) << script;
    // The run held what it is tested for: the clock read twice, the dropped keys.
    EXPECT_EQ(
        std::count_if(original.begin(), original.end(), [](const std::string& s) { return s.starts_with("clock"); }),
        2);
    EXPECT_EQ(script.find("text:p"), std::string::npos);  // the 16th key of the twenty was dropped
    EXPECT_NE(script.find("text:o"), std::string::npos);
}

PointerEvent event(PointerEvent::Kind kind, uint8_t button, uint8_t held, int x, int y) {
    return {kind, button, held, int16_t(x), int16_t(y)};
}

struct Seen {
    int poll;
    std::string what;
};

// A program that reads the pointer: while it runs a frame loop it takes every
// event waiting after each poll's key, then, as a modal screen does, one a poll.
std::vector<Seen> runWithPointer(platform::Host& host) {
    std::vector<Seen> seen;
    platform::Machine m(host, "TEST    ");
    platform::runProgram(m, [&seen](platform::Machine& m) {
        m.takePointer();
        auto note = [&](int poll, const PointerEvent& e) {
            seen.push_back({poll, "pointer " + std::to_string(e.kind) + " " + std::to_string(e.button) + " held " +
                                      std::to_string(e.held) + " at " + std::to_string(e.x) + "," +
                                      std::to_string(e.y)});
        };
        for (int poll = 0; poll < 120; ++poll) {
            const KeyString k = m.pollKey();
            if (!k.empty()) seen.push_back({poll, host::keyToken(k)});
            if (poll < 60) {
                while (const auto e = m.pollPointer()) note(poll, *e);
            } else if (const auto e = m.pollPointer()) {
                note(poll, *e);
            }
            m.countLoop(1000);
        }
    });
    return seen;
}

TEST(RecordingReplay, PointerEventsComeInTheirOrderAmongTheKeysAndThePollsComeBackInStep) {
    constexpr uint8_t first = platform::firstButton, second = platform::secondButton;
    RecordedHost recorded({
        {true, 5, {}, {event(PointerEvent::press, first, first, 10, 10)}},
        {true,
         8,
         {},
         {event(PointerEvent::move, 0, first, 20, 10), event(PointerEvent::move, 0, first, 30, 12),
          event(PointerEvent::release, first, 0, 30, 14)}},          // a stroke's end in one frame, its moves merged
        {false, 25, {}, {event(PointerEvent::move, 0, 0, 40, 40)}},  // between polls
        {true,
         20,
         {"a"},
         {event(PointerEvent::press, second, second, 50, 50), event(PointerEvent::release, second, 0, 50, 50)}},
        {true, 30, {"x", "y"}, {event(PointerEvent::move, 0, 0, 60, 60)}},  // taken between the two keys
        {true, 40, {"k"}},
        {true,
         70,
         {},
         {event(PointerEvent::press, first, first, 70, 70), event(PointerEvent::move, 0, first, 80, 80),
          event(PointerEvent::release, first, 0, 90, 90)}},
        {true, 90, {"z"}},
    });
    const std::vector<Seen> original = runWithPointer(recorded);
    const std::string script = recorded.recorder.script("a test run");
    host::HeadlessHost replay(host::parseKeyScript(script, "rec.keys"), {0, 0, "."});
    const std::vector<Seen> replayed = runWithPointer(replay);

    auto whats = [](const std::vector<Seen>& seen) {
        std::vector<std::string> w;
        for (const Seen& s : seen) w.push_back(s.what);
        return w;
    };
    const std::vector<std::string> order = whats(original);
    ASSERT_EQ(whats(replayed), order) << script;
    const std::vector<std::string> expectedStart = {
        "pointer 1 1 held 1 at 10,10",
        "pointer 0 0 held 1 at 30,12",
        "pointer 2 1 held 0 at 30,14",
        "pointer 0 0 held 0 at 40,40",
        "text:a",
        "pointer 1 2 held 2 at 50,50",
        "pointer 2 2 held 0 at 50,50",
        "text:x",
        "pointer 0 0 held 0 at 60,60",
        "text:y",
    };
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + long(expectedStart.size())), expectedStart);
    // Events taken one a poll, and everything after the polls a frame took
    // several events in, come at the same polls.
    for (size_t i = 0; i < original.size(); ++i)
        if (original[i].poll >= 40) {
            EXPECT_EQ(replayed[i].poll, original[i].poll) << original[i].what << "\n" << script;
        }
}

// The script says which buttons are down only through presses and releases:
// those the program never saw are written where it next saw the pointer.
TEST(RecordingReplay, ButtonsThatChangedUnseenAreWrittenSoTheScriptHoldsThem) {
    constexpr uint8_t first = platform::firstButton, second = platform::secondButton;
    host::KeyRecorder r;
    r.pointerTaken(event(PointerEvent::release, first, 0, 5, 6), 0);    // its press was dropped
    r.pointerTaken(event(PointerEvent::move, 0, second, 7, 8), 0);      // the second pressed unseen
    r.pointerTaken(event(PointerEvent::press, first, first, 9, 9), 0);  // and released unseen
    const std::string script = r.script("t");
    EXPECT_EQ(script, "# t\npress:5,6 release:5,6 press2:7,8 move:7,8 release2:9,9 press:9,9\n");
    const host::KeyScript steps = host::parseKeyScript(script, "rec.keys");
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[3].event, event(PointerEvent::move, 0, second, 7, 8));
    EXPECT_EQ(steps[5].event, event(PointerEvent::press, first, first, 9, 9));
}

TEST(RecordingReplay, TheScriptMarksWhereRecordingStartedAndCountsIdlePolls) {
    host::KeyRecorder r;
    r.clockRead(10);
    r.emptyPoll();
    r.emptyPoll();
    r.start();
    r.keyQueued(keys::characterKey('q'));
    for (int i = 0; i < 5; ++i) r.emptyPoll();
    EXPECT_TRUE(r.recording());
    EXPECT_EQ(r.script("rove"), "# rove\nclock:10.00 idle:2\n# recording started\ntext:q idle:5\n");
    r.stop();
    EXPECT_FALSE(r.recording());
}

// A long session (some 800 000 keys, clock readings and idle polls, an
// evening's play many times over) keeps the recorder's memory within the
// room it reserved at the start, and the script still holds all of it.
TEST(RecordingReplay, ALongSessionKeepsItsMemoryAndItsWholeScript) {
    host::KeyRecorder r;
    const size_t before = r.bytesHeld();
    constexpr int keysPressed = 800'000;
    for (int i = 0; i < keysPressed; ++i) {
        r.keyQueued(i % 2 ? keys::characterKey('a') : keys::extendedKey(keys::cursorRight));
        r.emptyPoll();
        r.emptyPoll();
        if (i % 100 == 0) r.clockRead(i);
        if (i == keysPressed / 2) r.start();
    }
    EXPECT_EQ(r.bytesHeld(), before);
    const host::KeyScript steps = host::parseKeyScript(r.script("fief"), "long.keys");
    int keysBack = 0, clocks = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps.kindAt(i) != host::ScriptStep::key) {
            clocks += steps.kindAt(i) == host::ScriptStep::clock;
            continue;
        }
        const host::ScriptStep step = steps[i];
        ASSERT_EQ(step.keyString, keysBack % 2 ? keys::characterKey('a') : keys::extendedKey(keys::cursorRight))
            << "key " << keysBack;
        ++keysBack;
    }
    EXPECT_EQ(keysBack, keysPressed);
    EXPECT_EQ(clocks, keysPressed / 100);
}

TEST(RecordingReplay, LinesStayShortAndTheFileIsNamedAfterTheProgramAndTheTime) {
    host::KeyRecorder r;
    for (int i = 0; i < 100; ++i) r.keyQueued(keys::extendedKey(keys::cursorRight));
    const std::string script = r.script("fief");
    size_t longest = 0, start = 0;
    for (size_t end; (end = script.find('\n', start)) != std::string::npos; start = end + 1)
        longest = std::max(longest, end - start);
    EXPECT_LE(longest, 72u);
    EXPECT_EQ(host::parseKeyScript(script, "rec.keys").size(), 100u);

    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 8;
    t.tm_sec = 9;
    EXPECT_EQ(host::recordingFileName("fief", t), "fief-20261205-070809.keys");
}

}  // namespace
