// Brings real time in line with the machine's time and decides when the
// picture is presented. Free of SDL: the clock, the sleep, the presentation and
// the event pump are passed in, so the rules can be tested on a fake clock.
#pragma once

#include <cstdint>
#include <functional>

namespace host {

class Pacer {
public:
    struct Hooks {
        std::function<int64_t()> now;        // a monotonic clock, nanoseconds
        std::function<void(int64_t)> sleep;  // sleep this many nanoseconds
        std::function<void()> present;       // show the picture as it stands
        std::function<void()> pumpEvents;    // let the window answer; may throw
    };

    // refreshNs: the display's refresh interval, the shortest time between
    // two presentations. Machine time starts at 0 now, as a machine's does.
    Pacer(Hooks hooks, int64_t refreshNs);

    // Machine time is now machineTimeNs. Presents when pictureChanged (and
    // clears it) at most once per refresh interval, and sleeps while machine
    // time is ahead of real time.
    void timePassed(int64_t machineTimeNs, bool& pictureChanged);

    // The display's refresh interval became known (the window opened).
    void setRefreshInterval(int64_t refreshNs) { refreshNs_ = refreshNs; }

private:
    void presentIfDue(int64_t now, bool& pictureChanged);

    Hooks hooks_;
    int64_t refreshNs_;
    int64_t offsetNs_ = 0;           // real time = machine time + offset
    int64_t previousMachineNs_ = 0;  // machine time at the last call
    int64_t lastPresentNs_ = 0;
    int64_t lastPumpNs_ = 0;
};

}  // namespace host
