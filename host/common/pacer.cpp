// Pacing of machine time against real time, and the presentation schedule.
#include "host/common/pacer.h"

#include <algorithm>
#include <utility>

namespace host {

namespace {

// Machine time ahead of real time by no more than this is not slept off yet:
// timePassed follows every step of machine time, some as short as one
// colour-port write, and a sleep for each would oversleep every one of them.
constexpr int64_t slackNs = 2'000'000;

// A lag of real time behind machine time of a few presentations (or of
// sleeps that woke late) is made up by the next sleeps, so that waits keep
// their length; a longer one is forgiven.
constexpr int64_t forgivenLagNs = 10'000'000;

// A long wait is slept in slices of at most this, with the window's events
// pumped in between, so that keys are queued and a close is seen at once.
constexpr int64_t sliceNs = 10'000'000;

}  // namespace

Pacer::Pacer(Hooks hooks, int64_t refreshNs) : hooks_(std::move(hooks)), refreshNs_(refreshNs) {
    int64_t now = hooks_.now();
    offsetNs_ = now;  // machine time 0 is now
    lastPresentNs_ = now - refreshNs_;
    lastPumpNs_ = now;
}

void Pacer::timePassed(int64_t machineTimeNs, bool& pictureChanged) {
    int64_t now = hooks_.now();
    // Real time ran ahead before this step began (slow drawing, a stalled
    // process): start again from here rather than rushing through the coming
    // waits to catch up. The step itself is still waited in full.
    if (now - (previousMachineNs_ + offsetNs_) > forgivenLagNs) offsetNs_ = now - previousMachineNs_;
    previousMachineNs_ = machineTimeNs;

    if (now - lastPumpNs_ >= refreshNs_) {
        lastPumpNs_ = now;
        hooks_.pumpEvents();
    }
    for (;;) {
        presentIfDue(now, pictureChanged);
        int64_t ahead = machineTimeNs + offsetNs_ - now;
        if (ahead <= slackNs) return;
        int64_t nap = std::min(ahead, sliceNs);
        if (pictureChanged) nap = std::min(nap, lastPresentNs_ + refreshNs_ - now);
        hooks_.sleep(nap);
        hooks_.pumpEvents();
        now = hooks_.now();
        lastPumpNs_ = now;
    }
}

void Pacer::presentIfDue(int64_t now, bool& pictureChanged) {
    if (!pictureChanged || now - lastPresentNs_ < refreshNs_) return;
    pictureChanged = false;
    lastPresentNs_ = now;
    hooks_.present();
}

}  // namespace host
