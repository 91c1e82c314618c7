// SDL's pad events in the pad table's terms. SDL names the face buttons by
// their place on its reference pad: A bottom, B right, X left, Y top.
#include "host/sdl/window_pads.h"

#include <SDL.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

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

// The folder where a pad plugged in appears (as event and js devices), and how
// long SDL is let look for it after: its own notice (udev's) may come later.
constexpr const char* inputDevices = "/dev/input";
constexpr int64_t lookAfterHotPlugNs = 3'000'000'000;

}  // namespace

int sdlControllerButton(PadButton button) { return sdlButtons[int(button)]; }

void WindowPads::open() {
    if (opened_) return;
    opened_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!opened_) return;
    hotPlugFd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (hotPlugFd_ >= 0 && inotify_add_watch(hotPlugFd_, inputDevices, IN_CREATE | IN_ATTRIB) < 0) {
        ::close(hotPlugFd_);
        hotPlugFd_ = -1;
    }
    // The pads already connected were found as the subsystem started, and
    // are announced by the events it queued; the look goes on until those
    // are taken.
    lookUntilNs_ = 0;
}

void WindowPads::close() {
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    keys_.releaseAll();
    if (hotPlugFd_ >= 0) ::close(hotPlugFd_);
    hotPlugFd_ = -1;
    if (opened_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    opened_ = false;
    lookForPads(true);  // SDL's own default, for whoever starts it next
}

void WindowPads::lookForPads(bool look) {
    if (look == looking_) return;
    looking_ = look;
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, look ? "1" : "0");
}

void WindowPads::keyWanted(int64_t nowNs, platform::Machine& m) {
    keys_.keyWanted(nowNs, m);
    if (opened_ && pads_.empty() && nowNs >= lookUntilNs_) lookForPads(false);
}

void WindowPads::hotPlugged(int64_t nowNs) {
    alignas(inotify_event) char drained[4096];
    while (read(hotPlugFd_, drained, sizeof drained) > 0) {
    }
    lookUntilNs_ = nowNs + lookAfterHotPlugNs;
    lookForPads(true);
}

bool WindowPads::handle(const SDL_Event& event, int64_t nowNs, platform::Machine& m) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) pads_.push_back(pad);
            lookForPads(true);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            SDL_GameController* gone = SDL_GameControllerFromInstanceID(event.cdevice.which);
            if (const auto at = std::find(pads_.begin(), pads_.end(), gone); at != pads_.end()) {
                SDL_GameControllerClose(gone);
                pads_.erase(at);
            }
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
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                keys_.stickMoved(event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1, event.caxis.value, nowNs, m);
            return true;
        default: return false;
    }
}

}  // namespace host
