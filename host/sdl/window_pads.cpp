// SDL's pad events in the pad table's terms. SDL names the face buttons by
// their place on its reference pad: A bottom, B right, X left, Y top.
#include "host/sdl/window_pads.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

namespace host {

namespace {

// SDL's button of each pad button, in PadButton's order.
constexpr SDL_GameControllerButton sdlButtons[padButtons] = {
    SDL_CONTROLLER_BUTTON_DPAD_UP,    SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_Y,         SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_X,          SDL_CONTROLLER_BUTTON_B,         SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_BACK};

// Searches the table backwards from SDL's button to ours: SDL_CONTROLLER_BUTTON_A stands at index
// 5 and gives PadButton(5). A button outside the table, such as a shoulder button, gives nullopt.
std::optional<PadButton> padButtonOf(uint8_t button) {
    for (int i = 0; i < padButtons; ++i)
        if (sdlButtons[i] == button) return PadButton(i);
    return std::nullopt;
}

}  // namespace

int sdlControllerButton(PadButton button) { return sdlButtons[int(button)]; }

void WindowPads::open() {
    // After a failure opened_ stays false, so a later open tries again and close does not quit a
    // subsystem that was never started here.
    if (!opened_) opened_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void WindowPads::close() {
    // The pads are closed while their subsystem still runs. The destructor comes here too, so a
    // second close must find an empty list and opened_ false.
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    keys_.releaseAll();
    if (opened_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    opened_ = false;
}

bool WindowPads::handle(const SDL_Event& event, int64_t nowNs, platform::Machine& m) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // When a pad is added, `which` is a device index, as opening needs; on removal it is
            // an instance id, hence the lookup there.
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) pads_.push_back(pad);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            SDL_GameController* gone = SDL_GameControllerFromInstanceID(event.cdevice.which);
            if (const auto at = std::find(pads_.begin(), pads_.end(), gone); at != pads_.end()) {
                SDL_GameControllerClose(gone);
                pads_.erase(at);
            }
            // A pad that is gone sends no more button releases, so its keys would stay held. Keys
            // held through another pad are let go as well.
            keys_.releaseAll();
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const std::optional<PadButton> button = padButtonOf(event.cbutton.button)) {
                if (event.type == SDL_CONTROLLERBUTTONDOWN)
                    keys_.buttonDown(*button, nowNs, m);
                else
                    keys_.buttonUp(*button);
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            // Axis 0 is horizontal and 1 vertical. The right stick and the triggers move nothing,
            // yet still count as pad events.
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                keys_.stickMoved(event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1, event.caxis.value, nowNs, m);
            return true;
        default: return false;
    }
}

}  // namespace host
