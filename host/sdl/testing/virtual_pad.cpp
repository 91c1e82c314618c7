/*
 * Makes SDL itself produce pad events: plugIn attaches and opens a simulated controller, the
 * setters change its state, and deliver drains SDL's queue into the pads under test. The setters
 * need a successful plugIn first.
 */
#include "host/sdl/testing/virtual_pad.h"

#include <SDL.h>

namespace host {

VirtualPad::VirtualPad() {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ready_ = SDL_Init(SDL_INIT_EVENTS) == 0;
}

VirtualPad::~VirtualPad() {
    unplug();
    SDL_Quit();
}

bool VirtualPad::plugIn() {
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    // On failure index_ keeps its value, so unplug still detaches a device that was attached but
    // could not be used.
    if (index_ < 0 || !SDL_IsGameController(index_)) return false;
    stick_ = SDL_JoystickOpen(index_);
    return stick_ != nullptr;
}

void VirtualPad::unplug() {
    if (stick_) SDL_JoystickClose(stick_);
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    stick_ = nullptr;
    index_ = -1;
}

void VirtualPad::setButton(PadButton button, bool down) {
    SDL_JoystickSetVirtualButton(stick_, sdlControllerButton(button), down ? 1 : 0);
}

void VirtualPad::setStickX(int16_t value) { SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_LEFTX, value); }

void VirtualPad::deliver(WindowPads& pads, int64_t& nowNs, platform::Machine& m) {
    // From nowNs = 0 the first event is handled at 1,000,000; the caller's clock stays at the last
    // one.
    SDL_Event event;
    while (SDL_PollEvent(&event)) pads.handle(event, nowNs += 1'000'000, m);
}

}  // namespace host
