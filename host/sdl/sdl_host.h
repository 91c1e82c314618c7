// The host of the real programs: an SDL window showing the picture, the
// window's keys, and real time kept in line with the machine's time.
#pragma once

#include <SDL_rect.h>

#include <array>
#include <cstdint>
#include <vector>

#include "host/common/key_reader.h"
#include "host/common/pacer.h"
#include "host/common/pointer_follower.h"
#include "host/common/scratch_folder.h"
#include "host/common/shown_picture.h"
#include "host/sdl/key_release_watch.h"
#include "host/sdl/picture_fit.h"
#include "host/sdl/picture_scaler.h"
#include "host/sdl/shared_window_pixels.h"
#include "host/sdl/window_pads.h"
#include "host/sdl/window_recording.h"
#include "platform/host.h"
#include "platform/machine.h"

struct SDL_Window;
struct SDL_Surface;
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
    void pointerTaken(platform::Machine& m, const platform::PointerEvent& event) override {
        recording_.pointerTaken(m, event);
    }
    std::string scratchFolder() override { return systemScratchFolder(); }
    // The window's recordings go into this folder of the start folder.
    void recordInto(const std::filesystem::path& folder) { recording_.recordInto(folder); }
    double timeOfDay() override;
    // The desktop's clipboard, through SDL's.
    size_t clipboardText(std::span<char> into) override;
    void setClipboardText(std::string_view text) override;
    void terminalKeyWait() override;
    void programEnded(platform::Machine& m) override;

private:
    void openWindow(const platform::Machine& m);
    void closeWindow();
    void pumpEvents();
    void waitForEvents(int64_t ns);  // the pacer's wait
    void sleepWatchingHotPlug(int64_t ns);
    void handle(const SDL_Event& event);
    void windowClosed();
    void mouseEvent(const SDL_Event& event);
    void present();
    // Where the picture is scaled to: 0xRRGGBB words at the window's size.
    struct DrawTarget {
        uint32_t* words = nullptr;
        int width = 0, height = 0, pitchWords = 0;
        bool fresh = false;  // new pixels, holding nothing yet
    };
    DrawTarget drawTarget();
    void send(int count);  // the first count rectangles of sent_ to the window
    // The window surface's own pixels, or where to scale when they are not 0xRRGGBB words.
    SDL_Surface* scalingTarget(SDL_Surface* window);
    void toggleFullscreen();
    void togglePictureView();

    platform::Machine* machine_ = nullptr;  // the machine being paced
    SDL_Window* window_ = nullptr;
    SDL_Surface* converted_ = nullptr;  // 0xRRGGBB words at the window's size, for windows of other pixels
    std::vector<char> clipboardOut_;    // a text for the clipboard and its 0, room reserved at start-up
    std::array<SDL_Rect, platform::screenHeight> sent_{};  // the rectangles a presentation sends
    PictureScaler scaler_;
    PictureView view_ = PictureView::periodAspect;  // for this run only
    ShownPicture shown_;                            // what the window shows
    int64_t lastPumpNs_ = 0;                        // steady clock, when the window's events were last taken
    int64_t lastStepNs_ = 0;                        // machine time at the last timePassed
    bool redrawDue_ = true;                         // the window itself needs drawing (opened, exposed, resized)
    const SDL_Surface* drawnSurface_ = nullptr;     // the window surface as last drawn into
    int drawnWidth_ = 0, drawnHeight_ = 0;          // the size of the pixels last drawn into
    SharedWindowPixels shared_;                     // under X11, in place of the window surface
    KeyReader keys_;
    KeyReleaseWatch releases_;
    PointerFollower pointer_;
    WindowRecording recording_;
    WindowPads pads_;
    // Fullscreen made by resizing the window, where no window manager does it,
    // and the window's place and size to go back to.
    bool ownFullscreen_ = false;
    SDL_Rect windowed_{};
    Pacer pacer_;
};

}  // namespace host
