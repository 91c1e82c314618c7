// Game pads in the window through SDL's game controller API: pads are opened
// as they are connected (also while a program runs) and their buttons and
// left stick reach the machine as keys (see pad_keys.h). SDL reads the pads'
// devices and looks for new ones only while a pad is open or one was just
// plugged in: with none, the window's event pump asks nothing about pads.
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
    void keyWanted(int64_t nowNs, platform::Machine& m);

    // What a wait may watch for a device being plugged in (readable then),
    // or -1; hotPlugged() when it was.
    int hotPlugFd() const { return hotPlugFd_; }
    void hotPlugged(int64_t nowNs);

private:
    void lookForPads(bool look);

    std::vector<_SDL_GameController*> pads_;
    PadKeys keys_;
    bool opened_ = false;
    int hotPlugFd_ = -1;        // inotify on the input devices' folder
    bool looking_ = true;       // SDL updates pads at every pump
    int64_t lookUntilNs_ = -1;  // after a hot-plug, looked for until then
};

}  // namespace host
