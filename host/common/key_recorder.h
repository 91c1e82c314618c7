// Recording a run as a key script that the headless runner replays to the
// same pictures at the same polls: every key as it enters the machine's queue,
// every pointer event the program takes, the polls that found the queue
// empty, every reading of the clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "platform/key_queue.h"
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
    // The program took a pointer event while `keysWaiting` of the keys queued
    // still waited in the machine's queue (see Host::pointerTaken).
    void pointerTaken(const platform::PointerEvent& event, size_t keysWaiting);
    void clockRead(double seconds);

    // Recording on: marks the place in the script, for the reader.
    void start();
    // Recording off (the script so far stays kept).
    void stop() { recording_ = false; }
    bool recording() const { return recording_; }

    // The key script of the run so far, after a comment line of `heading`.
    std::string script(std::string_view heading) const;

    // The bytes of tokens kept in memory: at most about the room reserved,
    // however long the run (see Spill).
    size_t bytesHeld() const { return tokens_.capacity(); }

private:
    static constexpr size_t reservedBytes = 1 << 20;  // some 150 000 tokens

    // The finished lines of a long run, moved out of memory into a file of
    // the system's scratch folder that has no name (or loses it at once), so
    // that it goes with the process however the process ends. Shared by a
    // recorder and its copies.
    class Spill;
    void spillLines();

    void add(std::string_view token);
    void addPointer(const platform::PointerEvent& event);
    void flushIdle();
    void flushWaiting(size_t keep);

    std::string tokens_;
    std::shared_ptr<Spill> spill_;
    size_t spilled_ = 0;  // bytes of tokens_'s start now in the spill file
    // Keys queued that the program has not taken yet: a pointer event it
    // takes meanwhile comes before them in the script.
    platform::KeyRing<platform::keyQueueSize> waiting_;
    long long idlePolls_ = 0;  // empty polls not yet written
    long long owedPolls_ = 0;  // empty polls the replay spends on events the program took in one poll
    uint8_t scriptHeld_ = 0;   // the pointer's buttons down as the script says so far
    size_t lineStart_ = 0;     // where the line being filled began in tokens_
    bool recording_ = false;
};

// NAME-YYYYMMDD-HHMMSS.keys for a recording of program NAME ended at `local`.
std::string recordingFileName(std::string_view program, const std::tm& local);

}  // namespace host
