// The SDL window: opening and closing it, presenting the picture through the
// colour table, and the window's events.
#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>
#include <unistd.h>

#include "host/common/picture.h"
#include "host/sdl/picture_fit.h"
#include "host/sdl/terminal_key.h"
#include "platform/host_access.h"
#include "platform/machine.h"

namespace host {

namespace {

// The window opens at this many window pixels per display unit (960 × 720),
// or less when the desktop is smaller. At 4 : 3 the picture's columns are then
// 3 window pixels wide and its rows 3.6 tall.
constexpr int windowScale = 3;

// Used when the display does not say how often it refreshes.
constexpr int fallbackRefreshHz = 60;

// A key poll this soon after the window's events were last taken (as every poll
// after a wait is: the pacer takes them when it wakes) does not ask again; each
// asking is a few system calls, and an idle program polls a hundred times a second.
constexpr int64_t pumpGapNs = 1'000'000;

// Machine time of a step after which a picture marked changed is compared with
// what the window shows (see timePassed).
constexpr int64_t unchangedCheckStepNs = 1'000'000;

int64_t steadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool isInvisibleDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// "ROVE    " → "rove"
std::string programName(const std::string& moduleName) {
    std::string name = moduleName.substr(0, moduleName.find_last_not_of(' ') + 1);
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// The window's description of a key press, in the key reader's terms.
KeyPress keyPressOf(const SDL_KeyboardEvent& e) {
    KeyPress p;
    p.ctrl = (e.keysym.mod & KMOD_CTRL) != 0;
    p.alt = (e.keysym.mod & KMOD_ALT) != 0;
    p.repeat = e.repeat != 0;
    SDL_Scancode sc = e.keysym.scancode;
    // Physical keys first: the keypad gives digits whatever the Num Lock state.
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) {
        p.key = Key::function;
        p.number = 1 + (sc - SDL_SCANCODE_F1);
    } else if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) {
        p.key = Key::keypadDigit;
        p.number = 1 + (sc - SDL_SCANCODE_KP_1);
    } else if (sc == SDL_SCANCODE_KP_0) {
        p.key = Key::keypadDigit;
    } else if (e.keysym.sym >= SDLK_a && e.keysym.sym <= SDLK_z) {
        p.key = Key::letter;  // by the layout's letter, for Ctrl+letter
        p.number = e.keysym.sym - SDLK_a;
    } else {
        switch (sc) {
            case SDL_SCANCODE_UP: p.key = Key::cursorUp; break;
            case SDL_SCANCODE_DOWN: p.key = Key::cursorDown; break;
            case SDL_SCANCODE_LEFT: p.key = Key::cursorLeft; break;
            case SDL_SCANCODE_RIGHT: p.key = Key::cursorRight; break;
            case SDL_SCANCODE_HOME: p.key = Key::home; break;
            case SDL_SCANCODE_END: p.key = Key::end; break;
            case SDL_SCANCODE_PAGEUP: p.key = Key::pageUp; break;
            case SDL_SCANCODE_PAGEDOWN: p.key = Key::pageDown; break;
            case SDL_SCANCODE_ESCAPE: p.key = Key::escape; break;
            case SDL_SCANCODE_RETURN:
            case SDL_SCANCODE_RETURN2:
            case SDL_SCANCODE_KP_ENTER: p.key = Key::enter; break;
            case SDL_SCANCODE_BACKSPACE: p.key = Key::backspace; break;
            case SDL_SCANCODE_TAB: p.key = Key::tab; break;
            default: break;
        }
    }
    return p;
}

// The picture reaches the renderer already at its size in the window, so the
// renderer only copies it one to one. SDL's software renderer, writing straight
// into the window's own pixels (shared memory under X11), does that for the
// cost of a copy; OpenGL without a graphics card (Mesa's software rasteriser,
// as under Xvfb) spends several times as much on it, and with a card the copy
// shows the same picture. A window without pixels of its own gets SDL's first
// renderer that works.
SDL_Renderer* createRenderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) return renderer;
    return SDL_CreateRenderer(window, -1, 0);
}

}  // namespace

SdlHost::SdlHost()
    : rgb_(platform::screenWidth * platform::screenHeight),
      shownRgb_(rgb_.size()),
      pacer_({.now = steadyNowNs,
              .sleep = [](int64_t ns) { std::this_thread::sleep_for(std::chrono::nanoseconds(ns)); },
              .present = [this] { present(); },
              .pumpEvents = [this] { pumpEvents(); }},
             1'000'000'000 / fallbackRefreshHz) {}

SdlHost::~SdlHost() { closeWindow(); }

void SdlHost::screenModeSet(platform::Machine& m) {
    machine_ = &m;
    openWindow(m);
    redrawDue_ = true;
    platform::HostAccess::pictureChanged(m) = true;
}

void SdlHost::keyWanted(platform::Machine& m) {
    machine_ = &m;
    if (steadyNowNs() - lastPumpNs_ >= pumpGapNs) pumpEvents();
}

void SdlHost::timePassed(platform::Machine& m) {
    machine_ = &m;
    const int64_t machineNs = platform::HostAccess::machineTimeNs(m);
    bool& changed = platform::HostAccess::pictureChanged(m);
    // A picture rewritten as it was (a command line reprinted at every poll)
    // would wake the pacer at the next refresh only for present() to find
    // nothing new; told here, the poll's wait is slept in one. Looked at only
    // after steps as long as a poll, so that a run of colour-port writes does
    // not compare the picture at every write.
    if (changed && !redrawDue_ && machineNs - lastStepNs_ >= unchangedCheckStepNs && shown_.matches(m)) changed = false;
    lastStepNs_ = machineNs;
    pacer_.timePassed(machineNs, changed);
}

double SdlHost::timeOfDay() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    tm local;
    localtime_r(&now.tv_sec, &local);
    long hundredths = ((local.tm_hour * 60L + local.tm_min) * 60 + local.tm_sec) * 100 + now.tv_nsec / 10'000'000;
    return double(hundredths) / 100;
}

void SdlHost::terminalKeyWait() { waitForTerminalKey(STDIN_FILENO); }

void SdlHost::programEnded(platform::Machine&) { closeWindow(); }

void SdlHost::openWindow(const platform::Machine& m) {
    std::string title = programName(m.moduleName);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s: no display for the window: %s\n", title.c_str(), SDL_GetError());
        throw platform::RunEnd{platform::RunEnd::error};
    }
    // Without a desktop SDL falls back to drivers that show nothing; a program
    // that nobody can see or type into would wait for ever.
    if (isInvisibleDriver(SDL_GetCurrentVideoDriver()) && !std::getenv("SDL_VIDEODRIVER")) {
        std::fprintf(stderr, "%s: no display for the window (neither DISPLAY nor WAYLAND_DISPLAY names one)\n",
                     title.c_str());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw platform::RunEnd{platform::RunEnd::error};
    }
    int scale = windowScale;
    SDL_Rect desktop;
    if (SDL_GetDisplayUsableBounds(0, &desktop) == 0)
        scale = std::clamp(std::min(desktop.w / displayWidth, desktop.h / displayHeight), 1, windowScale);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, scale * displayWidth,
                               scale * displayHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_) renderer_ = createRenderer(window_);
    if (renderer_)
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     scale * displayWidth, scale * displayHeight);
    if (!texture_) {
        std::fprintf(stderr, "%s: the window could not be opened: %s\n", title.c_str(), SDL_GetError());
        closeWindow();
        throw platform::RunEnd{platform::RunEnd::error};
    }
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
        pacer_.setRefreshInterval(1'000'000'000 / mode.refresh_rate);
    SDL_StartTextInput();
}

void SdlHost::closeWindow() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
}

void SdlHost::pumpEvents() {
    if (!window_) return;
    lastPumpNs_ = steadyNowNs();
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
}

void SdlHost::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: throw platform::RunEnd{platform::RunEnd::closed};
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) throw platform::RunEnd{platform::RunEnd::closed};
            // Shown again, uncovered or resized: draw the picture anew.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                redrawDue_ = true;
                platform::HostAccess::pictureChanged(*machine_) = true;
            }
            break;
        case SDL_KEYDOWN:
            switch (keys_.keyDown(keyPressOf(event.key), *machine_)) {
                case WindowCommand::toggleFullscreen: toggleFullscreen(); break;
                case WindowCommand::togglePictureView: togglePictureView(); break;
                case WindowCommand::none: break;
            }
            break;
        case SDL_TEXTINPUT: keys_.textTyped(event.text.text, *machine_); break;
        default: break;
    }
}

void SdlHost::present() {
    if (!window_) return;
    const platform::Machine& m = *machine_;
    if (!redrawDue_ && shown_.matches(m)) return;
    shown_.remember(m);
    bool whole = redrawDue_;
    redrawDue_ = false;
    int width, height;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    Placement p = fitPicture(std::max(width, 1), std::max(height, 1), view_);
    const SDL_Texture* before = texture_;
    if (!fitTexture(p.width, p.height)) return;
    whole = whole || texture_ != before;  // a new texture holds nothing yet
    // Scaled here rather than by the renderer: the texture is copied one to
    // one, which even a software renderer does at the cost of a plain copy.
    // Only the window rows showing a picture row whose colours changed are
    // scaled again; a cycled colour or a moved actor touches a few rows.
    pictureToRgb(m, rgb_.data());
    std::vector<bool> changed(platform::screenHeight, whole);
    for (int y = 0; y < platform::screenHeight && !whole; ++y) {
        const size_t at = size_t(y) * platform::screenWidth;
        changed[y] = std::memcmp(&rgb_[at], &shownRgb_[at], platform::screenWidth * sizeof(uint32_t)) != 0;
    }
    std::swap(rgb_, shownRgb_);
    for (const PictureScaler::RowSpan& rows : scaler_.rowsShowing(changed)) {
        SDL_Rect area{0, rows.first, p.width, rows.end - rows.first};
        void* pixels;
        int pitch;
        if (SDL_LockTexture(texture_, &area, &pixels, &pitch) != 0) {
            redrawDue_ = true;  // what the texture holds is no longer known
            return;
        }
        scaler_.scaleRows(shownRgb_.data(), rows, static_cast<uint32_t*>(pixels), pitch / int(sizeof(uint32_t)));
        SDL_UnlockTexture(texture_);
    }
    SDL_Rect target{p.x, p.y, p.width, p.height};
    // Black bars where the picture leaves room; a picture filling the window
    // covers every pixel, and clearing them first would cost as much as the copy.
    if (p.width != width || p.height != height) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
}

bool SdlHost::fitTexture(int width, int height) {
    int textureWidth, textureHeight;
    SDL_QueryTexture(texture_, nullptr, nullptr, &textureWidth, &textureHeight);
    if (textureWidth != width || textureHeight != height) {
        SDL_Texture* texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!texture) return false;  // larger than the renderer allows: the last picture stays
        SDL_DestroyTexture(texture_);
        texture_ = texture;
    }
    scaler_.setSize(width, height);
    return true;
}

void SdlHost::togglePictureView() {
    view_ = view_ == PictureView::periodAspect ? PictureView::squarePixels : PictureView::periodAspect;
    redrawDue_ = true;
    platform::HostAccess::pictureChanged(*machine_) = true;
}

void SdlHost::toggleFullscreen() {
    bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    redrawDue_ = true;
    platform::HostAccess::pictureChanged(*machine_) = true;
}

}  // namespace host
