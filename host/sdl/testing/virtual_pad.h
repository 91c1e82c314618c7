// A pad that lives only in this process (SDL's virtual game controller), so
// that tests can drive the window's pad code without a device or a window.
#pragma once

#include <cstdint>

#include "host/common/pad_keys.h"
#include "host/sdl/window_pads.h"
#include "platform/machine.h"

struct _SDL_Joystick;

namespace host {

class VirtualPad {
public:
    VirtualPad();  // SDL's events started; ready() says whether they did
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool ready() const { return ready_; }
    bool plugIn();  // false when SDL cannot make a virtual pad
    void unplug();
    void setButton(PadButton button, bool down);
    void setStickX(int16_t value);
    // The events waiting, handed to `pads` as the window hands them, each a
    // millisecond after the one before.
    void deliver(WindowPads& pads, int64_t& nowNs, platform::Machine& m);

private:
    bool ready_ = false;
    int index_ = -1;
    _SDL_Joystick* stick_ = nullptr;
};

}  // namespace host
