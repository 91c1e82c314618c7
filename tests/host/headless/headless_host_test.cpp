// Feeding a key script to the machine: one key per poll, shots at the poll
// after the tokens before them, idle polls, and the end once the script is used up.
#include "host/headless/headless_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/keys.h"
#include "platform/machine.h"
#include "support/machine_internals.h"
#include "support/scratch_directory.h"

namespace {

using platform::KeyString;
namespace keys = platform::keys;

const KeyString none;
const KeyString right = keys::extendedKey(keys::cursorRight);

struct ScriptedRun {
    testing_support::ScratchDirectory out;
    host::HeadlessHost host;
    platform::Machine m;

    // Snapshots go to `snapshotSubdir` of the temporary folder.
    explicit ScriptedRun(const std::string& script, int idleAfterScript = 1000, const std::string& snapshotSubdir = "")
        : host(host::parseKeyScript(script, "test.keys"), {0, idleAfterScript, out.path() / snapshotSubdir}),
          m(host, "TEST    ") {
        m.setScreenMode(platform::graphicsMode);
    }

    std::vector<KeyString> poll(int times) {
        std::vector<KeyString> keys;
        for (int i = 0; i < times; ++i) keys.push_back(m.pollKey());
        return keys;
    }

    // The number of polls that return before the run is ended.
    int pollsUntilEnd() {
        for (int polls = 0; polls < 100; ++polls) {
            try {
                m.pollKey();
            } catch (const platform::RunEnd& end) {
                EXPECT_EQ(end.kind, platform::RunEnd::closed);
                return polls;
            }
        }
        return -1;
    }

    std::vector<uint8_t> raw(const std::string& name) const {
        std::ifstream in(out.path() / (name + ".raw"), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST(HeadlessFeeding, ShotIsTakenAtThePollAfterTheIdlePollsAndThatPollGetsTheKey) {
    ScriptedRun run("idle:3 shot:a right");
    std::vector<KeyString> keys;
    for (int poll = 1; poll <= 5; ++poll) {
        platform::MachineInternals::screen(run.m)[0] = uint8_t(poll);  // the picture tells which poll it was taken at
        keys.push_back(run.m.pollKey());
        if (poll == 3) {
            EXPECT_FALSE(std::filesystem::exists(run.out.path() / "a.raw"));
        }
    }
    EXPECT_EQ(keys, (std::vector<KeyString>{none, none, none, right, none}));
    ASSERT_TRUE(std::filesystem::exists(run.out.path() / "a.png"));
    const std::vector<uint8_t> shot = run.raw("a");
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(shot[0], 4);
}

// A recording's clock steps are no polls: the n-th reading of the clock gives
// the n-th of them wherever it stands, the last one after them, and without
// any the clock setting.
TEST(HeadlessFeeding, ClockStepsGiveTheReadingsInTheirOrder) {
    ScriptedRun run("clock:100.25 right idle:2 clock:7 up");
    EXPECT_FLOAT_EQ(run.m.clockSeconds(), 100.25f);
    EXPECT_EQ(run.poll(5), (std::vector<KeyString>{right, none, none, keys::extendedKey(keys::cursorUp), none}));
    EXPECT_FLOAT_EQ(run.m.clockSeconds(), 7);
    EXPECT_FLOAT_EQ(run.m.clockSeconds(), 7);

    host::HeadlessHost unset(host::parseKeyScript("right", "test.keys"), {321.5, 10, "."});
    EXPECT_DOUBLE_EQ(unset.timeOfDay(), 321.5);
}

TEST(HeadlessFeeding, EachPollSeesAtMostOneNewKey) {
    ScriptedRun run("text:ab shot:x shot:y enter f1 f2 f3 esc");
    run.m.setFunctionKey(1, KeyString(1, '\1'));
    run.m.setFunctionKey(3, "xy");
    const KeyString enter = keys::characterKey(keys::enter), escape = keys::characterKey(keys::escape);
    const KeyString f2 = keys::extendedKey(keys::functionKeyScan(2));
    const std::vector<KeyString> expected{"a", "b", enter, "\1", f2, "x", "y", escape, none};
    EXPECT_EQ(run.poll(int(expected.size())), expected);
    EXPECT_TRUE(std::filesystem::exists(run.out.path() / "x.raw"));
    EXPECT_TRUE(std::filesystem::exists(run.out.path() / "y.png"));
}

TEST(HeadlessFeeding, KeyWaitsTakeFromTheScriptLikePolls) {
    ScriptedRun run("idle:4 up text:42 left");
    EXPECT_EQ(run.m.readKeys(2), "42");  // the cursor key is passed over by the read
    EXPECT_EQ(run.poll(2), (std::vector<KeyString>{keys::extendedKey(keys::cursorLeft), none}));
}

TEST(HeadlessFeeding, UsedUpScriptEndsTheRunAfterTheAllowedEmptyPolls) {
    const struct {
        std::string script;
        int idleAfterScript, pollsBeforeEnd;
    } cases[] = {
        {"", 0, 0},
        {"", 3, 3},
        {"up", 0, 1},
        {"up down", 2, 4},
        {"idle:2", 1, 3},
        {"right shot:last", 0, 1},  // the poll of the last shot finds no key and counts
        {"right shot:last", 1, 2},
    };
    for (const auto& c : cases) {
        ScriptedRun run(c.script, c.idleAfterScript);
        EXPECT_EQ(run.pollsUntilEnd(), c.pollsBeforeEnd) << c.script << " idle " << c.idleAfterScript;
    }
}

TEST(HeadlessFeeding, WaitingForAKeyEndsOnceTheScriptIsUsedUp) {
    ScriptedRun run("", 5);
    EXPECT_THROW(run.m.waitForKey(), platform::RunEnd);
}

TEST(HeadlessFeeding, ShotThatCannotBeWrittenEndsTheRunWithTheReason) {
    ScriptedRun run("shot:a up", 1000, "missing");
    const std::filesystem::path missing = run.out.path() / "missing";
    EXPECT_THROW(run.m.pollKey(), platform::RunEnd);
    ASSERT_TRUE(run.host.failure().has_value());
    EXPECT_EQ(*run.host.failure(), "cannot write " + (missing / "a.raw").string() + ": No such file or directory");
}

// Pointer steps reach a program that takes the pointer, one per poll like a
// key; for any other they take no poll at all, so its run is the same as
// without them.
TEST(HeadlessFeeding, PointerStepsTakePollsOnlyFromAProgramThatTakesThePointer) {
    const std::string script = "press:10,20 right move:30,40 release:30,40 up";
    const KeyString up = keys::extendedKey(keys::cursorUp);

    ScriptedRun ignoring(script);
    EXPECT_EQ(ignoring.poll(3), (std::vector<KeyString>{right, up, none}));
    EXPECT_FALSE(ignoring.m.pollPointer());

    ScriptedRun taking(script);
    taking.m.takePointer();
    std::vector<KeyString> got;
    std::vector<platform::PointerEvent> events;
    for (int poll = 0; poll < 6; ++poll) {
        got.push_back(taking.m.pollKey());
        while (const auto event = taking.m.pollPointer()) events.push_back(*event);
    }
    EXPECT_EQ(got, (std::vector<KeyString>{none, right, none, none, up, none}));
    using platform::PointerEvent;
    EXPECT_EQ(events, (std::vector<PointerEvent>{{PointerEvent::press, platform::firstButton, 1, 10, 20},
                                                 {PointerEvent::move, 0, 1, 30, 40},
                                                 {PointerEvent::release, platform::firstButton, 0, 30, 40}}));
}

}  // namespace
