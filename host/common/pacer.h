// Brings real time in line with the machine's time and decides when the
// picture is presented. Free of SDL: the clock, the wait, the presentation and
// the event pump are passed in, so the rules can be tested on a fake clock.
#pragma once

#include <cstdint>
#include <functional>

namespace host {

class Pacer {
public:
    struct Hooks {
        std::function<int64_t()> now;       // a monotonic clock, nanoseconds
        std::function<void(int64_t)> wait;  // let up to this many nanoseconds pass, or less
                                            // when the window's events came (answered); may throw
        std::function<void()> present;      // show the picture as it stands
        std::function<void()> pumpEvents;   // answer the window's events now; may throw
    };

    // refreshNs: the display's refresh interval, the shortest time between
    // two presentations. gatheredWaitNs: outside a frame loop, polls and
    // pauses are gathered into waits of this much machine time (0: each is
    // waited on its own, for a host that gathers them itself). Machine time
    // starts at 0 now, as a machine's does.
    Pacer(Hooks hooks, int64_t refreshNs, int64_t gatheredWaitNs);

    // Machine time is now machineTimeNs, and frameEnds when the step is what
    // is left of a frame (the frame's wait, however short). Machine time runs
    // ahead of real time to the next step where the picture is complete (the
    // end of a frame; outside a frame loop a step as long as an empty key
    // poll or longer once a frame's time is ahead: polls and pauses gathered
    // into frames), and the wait for real time to catch up is made there, in
    // one; drawing that goes on for long without such a step is waited off
    // now and then. A changed picture (pictureChanged, cleared then) is
    // presented where it is complete, as its wait begins, and, while a program
    // draws for long without such a wait, every longestUnshownNs. Never more
    // often than once per refresh interval.
    void timePassed(int64_t machineTimeNs, bool& pictureChanged, bool frameEnds);

    // The display's refresh interval became known (the window opened).
    void setRefreshInterval(int64_t refreshNs) { refreshNs_ = refreshNs; }

    // The longest a changed picture goes unshown while drawing goes on.
    static constexpr int64_t longestUnshownNs = 50'000'000;

private:
    void present(int64_t now, bool& pictureChanged);

    Hooks hooks_;
    int64_t refreshNs_;
    int64_t gatheredWaitNs_;
    int64_t offsetNs_ = 0;           // real time = machine time + offset
    int64_t previousMachineNs_ = 0;  // machine time at the last call
    int64_t lastPresentNs_ = 0;
    int64_t lastPumpNs_ = 0;
    int64_t lastFrameEndNs_ = -1;  // machine time of the last frame's end; -1: none yet
    int64_t unshownSinceNs_ = -1;  // when a change was first seen unshown; -1: none
};

}  // namespace host
