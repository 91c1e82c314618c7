// Feeding a key script to the machine as a person typing slowly: at most one
// key per empty poll, idle polls, shots where the script asks for them. Shared
// by the headless host and the web page's test settings.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "host/common/key_script.h"
#include "platform/machine.h"

namespace host {

class KeyFeeder {
public:
    // idleAfterScript: empty polls allowed once the script is used up.
    KeyFeeder(KeyScript script, int idleAfterScript);

    // Called while the machine's key queue is empty. Takes shots (through
    // `shot`, with the step's name) at once; a key, idle or pointer step ends
    // this poll's taking, so each poll sees at most one new key or pointer event. Returns false
    // when the script and the idle polls after it are used up: the run is over.
    bool feed(platform::Machine& m, const std::function<void(const std::string&)>& shot);

    // What the program's next reading of the clock gives: the script's clock
    // steps in their order, however its polls fall (a recording holds every
    // reading the program made); the last of them once they are used up, and
    // `otherwise` in a script that has none.
    double readClock(double otherwise);

    // The clipboard a script's clipboard: steps set (and a program may
    // change), with room reserved for the longest text mason's script editor
    // copies, so that a copy allocates nothing.
    std::string& clipboard() { return clipboard_; }
    const std::string& clipboard() const { return clipboard_; }

private:
    KeyScript script_;
    size_t next_ = 0;       // the next step to take
    size_t nextClock_ = 0;  // where to look for the next clock step
    std::optional<double> lastClock_;
    int idleLeft_ = 0;     // polls still to find no key from an idle:N step
    int idleAfterScript_;  // empty polls left before a used-up script ends the run
    std::string clipboard_;
};

}  // namespace host
