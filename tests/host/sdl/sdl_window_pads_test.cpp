// The window's pads through SDL's own game controller layer, on SDL's virtual
// pad: a pad connected while the program runs is taken up, its face buttons
// by place, d-pad, stick and Start reach the queue as keys, and one that is
// disconnected holds nothing.
#include "host/sdl/window_pads.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/keys.h"
#include "support/machine_internals.h"
#include "support/test_host.h"

namespace {

using platform::KeyString;
namespace keys = platform::keys;

struct WindowPadsTest : ::testing::Test {
    testing_support::TestHost testHost;
    platform::Machine m{testHost, "FIEF    "};
    host::WindowPads pads;
    int64_t now = 0;

    void SetUp() override {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        pads.open();
    }
    void TearDown() override {
        pads.close();
        SDL_Quit();
    }

    // Events as the window takes them; the pad's come to `pads`.
    std::vector<KeyString> events() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) pads.handle(event, now += 1'000'000, m);
        std::vector<KeyString> got;
        auto& queue = platform::MachineInternals::keyboard(m).queue;
        while (!queue.empty()) got.push_back(queue.pop());
        return got;
    }
};

TEST_F(WindowPadsTest, AVirtualPadConnectedWhileRunningPlaysFief) {
    events();
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(index));
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);
    events();  // the pad is announced and opened

    auto press = [&](SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(stick, button, 1);
        std::vector<KeyString> got = events();
        SDL_JoystickSetVirtualButton(stick, button, 0);
        events();
        return got;
    };
    EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_Y), std::vector<KeyString>{"8"});
    EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_A), std::vector<KeyString>{"2"});
    EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_X), std::vector<KeyString>{"4"});
    EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_B), std::vector<KeyString>{"6"});
    EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_START), std::vector<KeyString>{"p"});
    EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_BACK), std::vector<KeyString>{keys::characterKey(keys::escape)});
    EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_DPAD_UP), std::vector<KeyString>{keys::extendedKey(keys::cursorUp)});
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -30000);
    EXPECT_EQ(events(), std::vector<KeyString>{keys::extendedKey(keys::cursorLeft)});

    m.moduleName = "ROVE    ";
    EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_START), std::vector<KeyString>{keys::characterKey(keys::enter)});

    // Unplugged with the stick still pushed: nothing of it repeats.
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    events();
    pads.keyWanted(now + 5'000'000'000, m);
    EXPECT_TRUE(events().empty());
}

}  // namespace
