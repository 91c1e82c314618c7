// The narrow interface below the machine: how its picture is shown, where its
// keys and its clock come from, and how machine time meets real time.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/pointer.h"

namespace platform {

class Machine;

class Host {
public:
    virtual ~Host() = default;

    // The machine switched to its 320 × 200 picture (a window may open now).
    virtual void screenModeSet(Machine&) {}

    // The machine wants a key and its queue is empty (at a poll, or at each turn
    // of a key wait). The host may queue keys with Machine::pressKey; it may end
    // the run by throwing RunEnd{closed}.
    virtual void keyWanted(Machine&) = 0;

    // Machine time moved on (a counted loop, an empty poll, colour-port writes):
    // the host presents the picture if it changed and brings real time in line.
    virtual void timePassed(Machine&) = 0;

    // The program took a pointer event (Machine::pollPointer): a recording
    // notes it there, in its order among the keys the program took.
    virtual void pointerTaken(Machine&, const PointerEvent&) {}

    // Seconds since midnight, with hundredths.
    virtual double timeOfDay() = 0;

    // The folder in which a program may make folders of scratch files of its
    // own (mason's play-tests), as the host found it; empty when there is none.
    // Programs read no environment: the host knows where such files belong.
    virtual std::string scratchFolder() { return {}; }

    // The system's clipboard as UTF-8 text, for a program that asks for it
    // (Machine::takeClipboard): its text copied into `into` as far as it
    // fits, and its whole length returned (0: none); and its text replaced.
    // A host without a clipboard holds nothing and keeps nothing.
    virtual size_t clipboardText(std::span<char>) { return 0; }
    virtual void setClipboardText(std::string_view) {}

    // The error report's key wait while no picture is shown yet (the report went
    // to the terminal).
    virtual void terminalKeyWait() = 0;

    // The run is over: the display goes back to what it was before the program.
    virtual void programEnded(Machine&) {}
};

}  // namespace platform
