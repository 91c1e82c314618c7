// The host of the real programs: an SDL window showing the picture, the
// window's keys, and real time kept in line with the machine's time.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/common/key_reader.h"
#include "host/common/pacer.h"
#include "host/common/shown_picture.h"
#include "host/sdl/picture_fit.h"
#include "host/sdl/picture_scaler.h"
#include "platform/host.h"
#include "platform/machine.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace host {

class SdlHost final : public platform::Host {
public:
    SdlHost();
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    void screenModeSet(platform::Machine& m) override;
    void keyWanted(platform::Machine& m) override;
    void timePassed(platform::Machine& m) override;
    double timeOfDay() override;
    void terminalKeyWait() override;
    void programEnded(platform::Machine& m) override;

private:
    void openWindow(const platform::Machine& m);
    void closeWindow();
    void pumpEvents();
    void handle(const SDL_Event& event);
    void present();
    bool fitTexture(int width, int height);  // the texture at the size the picture is shown at
    void toggleFullscreen();
    void togglePictureView();

    platform::Machine* machine_ = nullptr;  // the machine being paced
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::vector<uint32_t> rgb_;       // the picture through the colour table
    std::vector<uint32_t> shownRgb_;  // the same, as the texture holds it
    PictureScaler scaler_;
    PictureView view_ = PictureView::periodAspect;  // for this run only
    ShownPicture shown_;                            // what the window shows
    int64_t lastPumpNs_ = 0;                        // steady clock, when the window's events were last taken
    int64_t lastStepNs_ = 0;                        // machine time at the last timePassed
    bool redrawDue_ = true;                         // the window itself needs drawing (opened, exposed, resized)
    KeyReader keys_;
    Pacer pacer_;
};

}  // namespace host
