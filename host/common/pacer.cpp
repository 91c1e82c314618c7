// Pacing of machine time against real time, and the presentation schedule.
#include "host/common/pacer.h"

#include <algorithm>
#include <utility>

#include "platform/timing.h"

namespace host {

namespace {

// Machine time ahead of real time by no more than this is not waited off:
// a wait so short would oversleep.
constexpr int64_t slackNs = 2'000'000;

// Machine time runs ahead of real time between the waits where a picture is
// complete, so that a frame costs the host one wake-up; drawing that goes on
// for longer than this without such a wait (a fade, a slow screen) is waited
// off when it is this far ahead.
constexpr int64_t runAheadNs = 50'000'000;

// A program whose frames ended this recently (in machine time) is in a frame
// loop: its frame's end is its one completing wait, and a key poll that finds
// nothing at the frame's start runs ahead with the frame's work (the key
// would be read at the next frame's start either way).
constexpr int64_t frameLoopGapNs = 2 * platform::framePeriodNs;

// A lag of real time behind machine time of a few presentations (or of
// waits that woke late) is made up by the next waits, so that waits keep
// their length; a longer one is forgiven.
constexpr int64_t forgivenLagNs = 10'000'000;

// A step at least this long is a wait the program drew its picture for: an
// empty key poll, a modal screen's turn, an animation's pause. Shorter ones
// come in the middle of drawing (an actor without a script costs a frame
// 1.5 ms; a colour-port write 30 µs).
constexpr int64_t completingWaitNs = platform::emptyPollNs;

}  // namespace

Pacer::Pacer(Hooks hooks, int64_t refreshNs, int64_t gatheredWaitNs)
    : hooks_(std::move(hooks)), refreshNs_(refreshNs), gatheredWaitNs_(gatheredWaitNs) {
    int64_t now = hooks_.now();
    offsetNs_ = now;  // machine time 0 is now
    lastPresentNs_ = now - refreshNs_;
    lastPumpNs_ = now;
}

void Pacer::timePassed(int64_t machineTimeNs, bool& pictureChanged, bool frameEnds) {
    int64_t now = hooks_.now();
    // Real time ran ahead before this step began (slow drawing, a stalled
    // process): start again from here rather than rushing through the coming
    // waits to catch up. The step itself is still waited in full.
    if (now - (previousMachineNs_ + offsetNs_) > forgivenLagNs) offsetNs_ = now - previousMachineNs_;
    if (frameEnds) lastFrameEndNs_ = machineTimeNs;
    const bool inFrameLoop = lastFrameEndNs_ >= 0 && machineTimeNs - lastFrameEndNs_ <= frameLoopGapNs;
    // Outside a frame loop, such a wait once gatheredWaitNs_ is ahead (less
    // what would not be waited off): the polls before it ran ahead.
    const bool gathered = !inFrameLoop && machineTimeNs - previousMachineNs_ >= completingWaitNs &&
                          machineTimeNs + offsetNs_ - now >= gatheredWaitNs_ - slackNs;
    const bool complete = frameEnds || gathered;
    previousMachineNs_ = machineTimeNs;

    // Drawing that goes on for long between waits still hears the window.
    if (now - lastPumpNs_ >= refreshNs_) {
        lastPumpNs_ = now;
        hooks_.pumpEvents();
    }
    if (!pictureChanged)
        unshownSinceNs_ = -1;  // shown, or found to be as shown
    else if (unshownSinceNs_ < 0)
        unshownSinceNs_ = now;
    for (;;) {
        // A picture changed during a completing wait (the window uncovered) is
        // as complete as the one the wait began with.
        const bool due = pictureChanged && (complete || now - unshownSinceNs_ >= longestUnshownNs);
        if (due && now - lastPresentNs_ >= refreshNs_) present(now, pictureChanged);
        const int64_t ahead = machineTimeNs + offsetNs_ - now;
        if (ahead <= slackNs || (!complete && ahead <= runAheadNs)) return;
        // A presentation held back by the refresh interval is made during the wait.
        const int64_t nap = pictureChanged && due ? std::min(ahead, lastPresentNs_ + refreshNs_ - now) : ahead;
        hooks_.wait(nap);
        now = hooks_.now();
        lastPumpNs_ = now;
        if (pictureChanged && unshownSinceNs_ < 0) unshownSinceNs_ = now;
    }
}

void Pacer::present(int64_t now, bool& pictureChanged) {
    pictureChanged = false;
    unshownSinceNs_ = -1;
    lastPresentNs_ = now;
    hooks_.present();
}

}  // namespace host
