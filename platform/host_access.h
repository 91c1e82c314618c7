// What a host reaches of the machine beyond its operations: the flag that says
// the picture must be presented again, machine time, whether keys wait and
// whether a frame is ending.
// For host/ (and the tests standing in for a host); never for a program.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace platform {

struct HostAccess {
    // Raised by every change of pixels or colour entries. A host clears it when
    // it presents, and raises it itself when its window must be drawn anew.
    static bool& pictureChanged(Machine& m) { return m.pictureChanged; }
    static int64_t machineTimeNs(const Machine& m) { return m.machineTimeNs; }
    static bool keysWaiting(const Machine& m) { return !m.keyboard.queue.empty(); }
    // The keys waiting, oldest first (a recording notes those a host queued).
    static const KeyRing<keyQueueSize>& keyQueue(const Machine& m) { return m.keyboard.queue; }
    // Whether a close of the window is to be queued as keys::closeRequest
    // (the program asks first) rather than end the run.
    static bool takesCloseRequests(const Machine& m) { return m.closeRequestsTaken; }
    static bool holdsUnsavedWork(const Machine& m) { return m.unsavedWork; }
    static bool asksChoice(const Machine& m) { return m.choiceAsked; }
    // Whether the running program reads the pointer (Machine::takePointer):
    // a host sends the others no pointer events at all.
    static bool takesPointer(const Machine& m) { return m.pointerTaken; }
    // The key the running program takes for a pad's button (Machine::declarePadKeys), "" for none.
    static const KeyString& padKey(const Machine& m, PadButton button) { return m.padKeys[int(button)]; }
    // The time passing now (timePassed) is what is left of a frame of a frame
    // loop, possibly nothing: the frame's picture is complete.
    static bool frameEnds(const Machine& m) { return m.frameEnding; }
};

}  // namespace platform
