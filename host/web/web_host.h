// The host of the web page: the picture on the page's canvas, the page's key
// events, real time kept in line with machine time by sleeping under Asyncify,
// and the page's test settings (a fixed clock, a key script).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/common/key_feeder.h"
#include "host/common/key_reader.h"
#include "host/common/key_recorder.h"
#include "host/common/pacer.h"
#include "host/common/pad_keys.h"
#include "host/common/pointer_follower.h"
#include "host/common/scratch_folder.h"
#include "host/web/picture_changes.h"
#include "platform/host.h"
#include "platform/machine.h"

namespace host {

struct WebSettings {
    std::optional<double> clock;      // what timeOfDay reads; the real clock when empty
    std::optional<KeyFeeder> script;  // keys fed as the headless runner feeds them, instead of the page's
};

class WebHost final : public platform::Host {
public:
    explicit WebHost(WebSettings settings);

    void screenModeSet(platform::Machine& m) override;
    void keyWanted(platform::Machine& m) override;
    void timePassed(platform::Machine& m) override;
    void pointerTaken(platform::Machine& m, const platform::PointerEvent& event) override;
    std::string scratchFolder() override { return systemScratchFolder(); }
    double timeOfDay() override;
    // The page's clipboard (input.js), or a key script's in the tests' settings.
    size_t clipboardText(std::span<char> into) override;
    void setClipboardText(std::string_view text) override;
    void terminalKeyWait() override;
    void programEnded(platform::Machine& m) override;

private:
    bool takePageKeys();     // whether any key (or pointer event) came
    bool takePagePointer();  // the page's mouse events, for a program that reads the pointer; whether any came
    void notePageKeys(size_t before);  // the keys queued beyond `before` go into the recording
    void toggleRecording();            // Ctrl+Alt+R: on, or off and offered for download
    bool sleepUntil(int64_t realNs);   // whether a key ended the sleep early
    bool runAhead(platform::Machine& m);
    void present();

    WebSettings settings_;
    platform::Machine* machine_ = nullptr;  // the machine being paced
    std::vector<uint8_t> rgba_;             // the picture through the colour table, 4 bytes a pixel
    PictureChanges changes_;                // what the page shows, and what differs from it
    // The tests' count of quiet polls compares the whole picture at every
    // poll: done only when the page asks for it.
    bool countQuietPolls_ = false;
    KeyReader keys_;
    Pacer pacer_;
    // The run kept for a recording (see key_recorder.h), and the browser's pads.
    KeyRecorder recorder_;
    std::string program_;
    PadKeys pads_;
    PointerFollower pointer_;

    bool unsavedTold_ = false;   // what the page was last told of the program's unsaved work
    bool choiceTold_ = false;    // and of a question waiting for its digit
    bool pollWasEmpty_ = false;  // the step that follows is an empty poll's
    // Empty polls run ahead of real time: the real time the first of them
    // began, the machine time they took, whether any changed the picture.
    int64_t aheadSinceNs_ = 0, aheadNs_ = 0;
    bool changedAhead_ = false;
    // Machine time the pacer never hears of: run-ahead polls, slept here.
    int64_t unpacedNs_ = 0;
};

}  // namespace host
