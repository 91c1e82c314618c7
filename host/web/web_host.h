// The host of the web page: the picture on the page's canvas, the page's key
// events, real time kept in line with machine time by sleeping under Asyncify,
// and the page's test settings (a fixed clock, a key script).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/headless/key_feeder.h"
#include "host/sdl/key_reader.h"
#include "host/sdl/pacer.h"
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
    double timeOfDay() override;
    void terminalKeyWait() override;
    void programEnded(platform::Machine& m) override;

private:
    void takePageKeys();
    void present();
    bool showsPicture(const platform::Machine& m) const;  // the page shows m's picture as it stands

    WebSettings settings_;
    platform::Machine* machine_ = nullptr;  // the machine being paced
    std::vector<uint8_t> rgba_;             // the picture through the colour table, 4 bytes a pixel
    // What the page shows: a picture rewritten with the same colours (a
    // command line reprinted at every poll) is not converted again.
    platform::IndexedScreen shownScreen_{};
    std::array<uint8_t, 768> shownColours_{};
    bool shown_ = false;
    KeyReader keys_;
    Pacer pacer_;
};

}  // namespace host
