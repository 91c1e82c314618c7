// Recording a run as a key script that the headless runner replays to the
// same pictures at the same polls: every key as it enters the machine's queue,
// the polls that found the queue empty, every reading of the clock.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace host {

class KeyRecorder {
public:
    // Room for a long session's tokens at once: a window allocates nothing
    // while it runs.
    KeyRecorder() { tokens_.reserve(reservedBytes); }

    // The run is kept from the program's start, recording or not: a replay
    // starts the program anew, so a recording holds everything before it too.
    void keyQueued(const platform::KeyString& key);
    // The machine asked for a key (see Host::keyWanted) and none came.
    void emptyPoll();
    void clockRead(double seconds);

    // Recording on: marks the place in the script, for the reader.
    void start();
    // Recording off (the script so far stays kept).
    void stop() { recording_ = false; }
    bool recording() const { return recording_; }

    // The key script of the run so far, after a comment line of `heading`.
    std::string script(std::string_view heading) const;

private:
    static constexpr size_t reservedBytes = 1 << 20;  // some 150 000 tokens

    void add(const std::string& token);
    void flushIdle();

    std::string tokens_;
    long long idlePolls_ = 0;  // empty polls not yet written
    size_t lineStart_ = 0;     // where the line being filled began in tokens_
    bool recording_ = false;
};

// NAME-YYYYMMDD-HHMMSS.keys for a recording of program NAME ended at `local`.
std::string recordingFileName(std::string_view program, const std::tm& local);

}  // namespace host
