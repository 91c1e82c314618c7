// Recording in the window (Ctrl+Alt+R on and off): the run as a key script for
// the headless runner, written as NAME-YYYYMMDD-HHMMSS.keys into the folder
// the program was started in (or a folder in it the program names), else,
// where that cannot be written or is installed with the suite, into the
// user's own recordings folder; the window's title says while it records.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "host/common/key_recorder.h"
#include "host/sdl/command_line.h"
#include "platform/file_writer.h"
#include "platform/machine.h"

namespace host {

class WindowRecording {
public:
    // `installedData`: the installed suite's data folder (empty: none), whose
    // worlds keep no recording whoever runs them, so that no file the
    // package does not own is left in it.
    explicit WindowRecording(const std::filesystem::path& installedData = installedDataFolder());

    // m's queue held `before` keys; those beyond them were queued just now.
    void keysQueued(const platform::Machine& m, size_t before);
    void emptyPoll() { recorder_.emptyPoll(); }
    void pointerTaken(const platform::Machine& m, const platform::PointerEvent& event);
    double clockRead(double seconds) {
        recorder_.clockRead(seconds);
        return seconds;
    }

    // Starts recording, or stops it and writes the recording; `title` is the
    // window's title now, the result the title it should show.
    std::string toggle(const std::string& title);
    // The run is over: a recording still going is written.
    void runEnded();
    // Recordings go into `folder` in the start folder, made when missing.
    void recordInto(const std::filesystem::path& folder) { subfolder_ = folder; }

private:
    void write();
    // Writes the recording into base/subfolder (the subfolder made when
    // missing), or gives why it could not.
    std::optional<platform::WriteError> writeInto(const std::filesystem::path& base,
                                                  const std::filesystem::path& subfolder, const std::string& file,
                                                  const std::string& script);

    KeyRecorder recorder_;
    std::filesystem::path folder_;     // where the program was started
    bool installed_ = false;           // a folder of the installed suite's data
    std::filesystem::path subfolder_;  // where in it the recordings go; empty: there
    std::string program_;              // the window's title when recording started
};

}  // namespace host
