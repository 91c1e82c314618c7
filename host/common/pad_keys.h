// Game pads as keyboards: each button gives the key the running program
// declared for it (platform/pad.h), the d-pad and the left stick the
// directions' keys. Each press enters the machine's key queue as the key
// would, so a recording holds it; a held direction repeats as a held key does.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/machine.h"
#include "platform/pad.h"

namespace host {

using platform::PadButton;
using platform::padButtons;

// The button at `index` of the browser's standard gamepad layout, if it is one of ours.
std::optional<PadButton> standardPadButton(int index);

class PadKeys {
public:
    // Times are nanoseconds of any steady clock.
    void buttonDown(PadButton button, int64_t nowNs, platform::Machine& m);
    void buttonUp(PadButton button);
    // The left stick: axis 0 across, 1 up and down; -32768 … 32767, negative left and up.
    void stickMoved(int axis, int value, int64_t nowNs, platform::Machine& m);
    // The machine wants a key: a direction still held comes again, into an empty queue only.
    void keyWanted(int64_t nowNs, platform::Machine& m);
    // The pad went away: nothing of it is held any more.
    void releaseAll();
    // A pad read whole, as the page reads the browser's: bit i of `standardButtons`
    // is the standard layout's button i; the stick as in stickMoved. What
    // changed since the last reading is pressed, let go, moved.
    void padRead(uint32_t standardButtons, int stickX, int stickY, int64_t nowNs, platform::Machine& m);

private:
    void press(PadButton direction, int64_t nowNs, platform::Machine& m);

    std::array<bool, padButtons> buttonHeld_{};
    std::array<bool, 4> stickHeld_{};  // up, down, left, right from the stick
    int repeating_ = -1;               // the direction last pressed while it is held, or -1
    int64_t nextRepeatNs_ = 0;
    uint32_t lastButtons_ = 0;  // padRead's last reading
};

}  // namespace host
