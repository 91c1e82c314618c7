// The host of windowless runs: keys fed from a script one per poll, a clock
// that reads a fixed setting, virtual machine time, snapshots on request.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "host/common/key_feeder.h"
#include "host/common/key_script.h"
#include "host/common/scratch_folder.h"
#include "platform/host.h"

namespace host {

struct HeadlessSettings {
    double clock = 0;                         // what timeOfDay reads
    int idleAfterScript = 1000;               // empty polls allowed once the script is used up
    std::filesystem::path snapshotDir = ".";  // where shot:NAME writes its files
};

class HeadlessHost : public platform::Host {
public:
    HeadlessHost(KeyScript script, HeadlessSettings settings);

    // Takes script steps until one yields a key or idle polls (see feed).
    void keyWanted(platform::Machine& m) override;
    // Machine time is virtual: nothing waits for it; the frames are counted.
    void timePassed(platform::Machine& m) override;
    // The script's clock steps in their order, else the setting.
    double timeOfDay() override { return feeder_.readClock(settings_.clock); }
    std::string scratchFolder() override { return systemScratchFolder(); }
    // The clipboard is the script's (clipboard:TEXT steps), as the program left it.
    size_t clipboardText(std::span<char> into) override;
    void setClipboardText(std::string_view text) override;
    // The clipboard's text once the program wrote it, else none.
    std::optional<std::string> clipboardWritten() const;

    // The terminal's key wait takes nothing from the script.
    void terminalKeyWait() override {}

    // Why the run was ended early, when a snapshot could not be written.
    const std::optional<std::string>& failure() const { return failure_; }

    // The frames a frame loop has ended so far.
    int64_t frames() const { return frames_; }

private:
    void feed(platform::Machine& m);

    HeadlessSettings settings_;
    KeyFeeder feeder_;
    std::optional<std::string> failure_;
    int64_t frames_ = 0;
    bool clipboardWritten_ = false;
};

}  // namespace host
