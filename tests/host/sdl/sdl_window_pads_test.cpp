// The window's pads through SDL's own game controller layer, on SDL's virtual
// pad: a pad connected while the program runs is taken up, its face buttons
// by place, d-pad, stick and Start reach the queue as keys, and one that is
// disconnected holds nothing.
#include "host/sdl/window_pads.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/sdl/testing/virtual_pad.h"
#include "platform/keys.h"
#include "support/machine_internals.h"
#include "support/test_host.h"

namespace {

using platform::KeyString;
namespace keys = platform::keys;

struct WindowPadsTest : ::testing::Test {
    testing_support::TestHost testHost;
    platform::Machine m{testHost, "PROGRAM "};
    host::VirtualPad pad;
    host::WindowPads pads;
    int64_t now = 0;

    void SetUp() override {
        platform::PadKeyTable firing = platform::defaultPadKeys();  // as fief declares its keys
        firing[int(host::PadButton::top)] = KeyString("8");
        firing[int(host::PadButton::bottom)] = KeyString("2");
        firing[int(host::PadButton::leftFace)] = KeyString("4");
        firing[int(host::PadButton::rightFace)] = KeyString("6");
        firing[int(host::PadButton::start)] = KeyString("p");
        firing[int(host::PadButton::back)] = keys::characterKey(keys::escape);
        m.declarePadKeys(firing);
        ASSERT_TRUE(pad.ready());
        pads.open();
    }
    void TearDown() override { pads.close(); }

    // Events as the window takes them; the pad's come to `pads`.
    std::vector<KeyString> events() {
        pad.deliver(pads, now, m);
        std::vector<KeyString> got;
        auto& queue = platform::MachineInternals::keyboard(m).queue;
        while (!queue.empty()) got.push_back(queue.pop());
        return got;
    }
};

TEST_F(WindowPadsTest, AVirtualPadConnectedWhileRunningGivesTheDeclaredKeys) {
    events();
    ASSERT_TRUE(pad.plugIn());
    events();  // the pad is announced and opened

    auto press = [&](host::PadButton button) {
        pad.setButton(button, true);
        std::vector<KeyString> got = events();
        pad.setButton(button, false);
        events();
        return got;
    };
    EXPECT_EQ(press(host::PadButton::top), std::vector<KeyString>{"8"});
    EXPECT_EQ(press(host::PadButton::bottom), std::vector<KeyString>{"2"});
    EXPECT_EQ(press(host::PadButton::leftFace), std::vector<KeyString>{"4"});
    EXPECT_EQ(press(host::PadButton::rightFace), std::vector<KeyString>{"6"});
    EXPECT_EQ(press(host::PadButton::start), std::vector<KeyString>{"p"});
    EXPECT_EQ(press(host::PadButton::back), std::vector<KeyString>{keys::characterKey(keys::escape)});
    EXPECT_EQ(press(host::PadButton::up), std::vector<KeyString>{keys::extendedKey(keys::cursorUp)});
    pad.setStickX(-30000);
    EXPECT_EQ(events(), std::vector<KeyString>{keys::extendedKey(keys::cursorLeft)});

    m.declarePadKeys(platform::defaultPadKeys());  // a program that declares no keys of its own
    EXPECT_EQ(press(host::PadButton::start), std::vector<KeyString>{keys::characterKey(keys::enter)});

    // Unplugged with the stick still pushed: nothing of it repeats.
    pad.unplug();
    events();
    pads.keyWanted(now + 5'000'000'000, m);
    EXPECT_TRUE(events().empty());
}

}  // namespace
