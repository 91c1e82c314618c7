// Game pads in the window through SDL's game controller API: pads are opened
// as they are connected (also while a program runs) and their buttons and
// left stick reach the machine as keys (see pad_keys.h).
#pragma once

#include <cstdint>
#include <vector>

#include "host/common/pad_keys.h"
#include "platform/machine.h"

union SDL_Event;
struct _SDL_GameController;

namespace host {

// SDL's game controller button for `button`.
int sdlControllerButton(PadButton button);

class WindowPads {
public:
    ~WindowPads() { close(); }

    // Starts listening for pads (a pad already connected is announced as
    // added); without the subsystem the window simply has no pads.
    void open();
    void close();
    // True when the event was a pad's.
    bool handle(const SDL_Event& event, int64_t nowNs, platform::Machine& m);
    void keyWanted(int64_t nowNs, platform::Machine& m) { keys_.keyWanted(nowNs, m); }

private:
    std::vector<_SDL_GameController*> pads_;
    PadKeys keys_;
    bool opened_ = false;
};

}  // namespace host
