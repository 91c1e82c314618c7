// mason recorded as its window records it, with the pointer: a pick and a
// stroke (several of its events in one frame), a key, a click; the recording
// replayed headless ends on the same picture and the same colours, the
// cycling water and lava at the same step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/common/key_recorder.h"
#include "host/common/key_script.h"
#include "host/headless/headless_host.h"
#include "mason/mason.h"
#include "mason/world_folder.h"
#include "platform/host_access.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/run_program.h"
#include "support/scratch_directory.h"

namespace {

using platform::PointerEvent;
namespace keys = platform::keys;

constexpr uint8_t first = platform::firstButton, second = platform::secondButton;

PointerEvent event(PointerEvent::Kind kind, uint8_t button, uint8_t held, int x, int y) {
    return {kind, button, held, int16_t(x), int16_t(y)};
}

// Stands in for the window: at given key requests it queues keys and pointer
// events, and tells the recorder what the window's recording hears; the
// window is closed at the last request.
class WindowStandIn : public platform::Host {
public:
    struct Arrival {
        int request;
        std::vector<platform::KeyString> keys;
        std::vector<PointerEvent> pointer;
    };
    WindowStandIn(std::vector<Arrival> arrivals, int lastRequest)
        : arrivals_(std::move(arrivals)), lastRequest_(lastRequest) {}

    void keyWanted(platform::Machine& m) override {
        if (requests_ == lastRequest_) throw platform::RunEnd{platform::RunEnd::closed};
        for (const Arrival& a : arrivals_) {
            if (a.request != requests_) continue;
            for (const platform::KeyString& k : a.keys) {
                m.pressKey(k);
                recorder.keyQueued(k);
            }
            for (const PointerEvent& e : a.pointer) m.queuePointer(e);
        }
        ++requests_;
        if (!platform::HostAccess::keysWaiting(m)) recorder.emptyPoll();
    }
    void timePassed(platform::Machine&) override {}
    void pointerTaken(platform::Machine& m, const PointerEvent& e) override {
        recorder.pointerTaken(e, platform::HostAccess::keyQueue(m).size());
    }
    double timeOfDay() override {
        recorder.clockRead(0);
        return 0;
    }
    void terminalKeyWait() override {}

    host::KeyRecorder recorder;

private:
    std::vector<Arrival> arrivals_;
    int requests_ = 0;
    int lastRequest_;
};

struct Shown {
    platform::IndexedScreen picture;
    std::array<uint8_t, 768> colours;
};

// mason on the demo world, made in a fresh folder of its own.
Shown runMason(platform::Host& host) {
    testing_support::ScratchDirectory dir;
    EXPECT_EQ(mason::makeNewWorld(mason::NewWorld::demo), "");
    platform::Machine m(host, mason::moduleName);
    testing::internal::CaptureStderr();
    platform::runProgram(m, mason::runMason);
    testing::internal::GetCapturedStderr();
    return {m.picture(), m.colourTable().rgb};
}

TEST(RecordedStroke, ReplaysToTheSamePicture) {
    WindowStandIn window(
        {
            {20, {}, {event(PointerEvent::press, second, second, 95, 5)}},  // the wall at (9, 0) as the pen
            {21, {}, {event(PointerEvent::release, second, 0, 95, 5)}},
            {30,
             {},
             {event(PointerEvent::press, first, first, 25, 25), event(PointerEvent::move, 0, first, 55, 25),
              event(PointerEvent::move, 0, first, 85, 25)}},
            {31, {}, {event(PointerEvent::move, 0, first, 85, 55), event(PointerEvent::release, first, 0, 85, 65)}},
            {40, {keys::extendedKey(keys::cursorRight)}, {event(PointerEvent::press, first, first, 45, 85)}},
            {41, {}, {event(PointerEvent::release, first, 0, 45, 85)}},
        },
        120);
    const Shown recorded = runMason(window);
    const std::string script = window.recorder.script("mason");
    host::HeadlessHost replay(host::parseKeyScript(script, "mason.keys"), {0, 0, "."});
    const Shown replayed = runMason(replay);

    EXPECT_TRUE(replayed.picture == recorded.picture) << script;
    EXPECT_TRUE(replayed.colours == recorded.colours) << script;
    // What the comparison shows: the pointer painted, and a replay a poll
    // out of step would have other colours.
    WindowStandIn untouched({}, 120), shorter({}, 119);
    const Shown plain = runMason(untouched);
    EXPECT_FALSE(plain.picture == recorded.picture);
    EXPECT_TRUE(plain.colours == recorded.colours);
    EXPECT_FALSE(runMason(shorter).colours == recorded.colours);
}

}  // namespace
