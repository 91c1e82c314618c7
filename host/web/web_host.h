// The host of the web page: the picture on the page's canvas, the page's key
// events, real time kept in line with machine time by sleeping under Asyncify,
// and the page's test settings (a fixed clock, a key script).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "host/common/key_feeder.h"
#include "host/common/key_reader.h"
#include "host/common/pacer.h"
#include "host/common/shown_picture.h"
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

    WebSettings settings_;
    platform::Machine* machine_ = nullptr;  // the machine being paced
    std::vector<uint8_t> rgba_;             // the picture through the colour table, 4 bytes a pixel
    ShownPicture shown_;                    // what the page shows
    KeyReader keys_;
    Pacer pacer_;
};

}  // namespace host
