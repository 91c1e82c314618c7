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
#include <optional>
#include <poll.h>
#include <thread>
#include <unistd.h>

#include "host/sdl/picture_fit.h"
#include "host/sdl/terminal_key.h"
#include "host/sdl/window_manager.h"
#include "platform/host_access.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/timing.h"

namespace host {

namespace {

constexpr size_t clipboardRoom = (1 << 20) + 1;  // the longest text mason's script editor copies, in UTF-8, and its 0

// The window opens at this many window pixels per display unit (960 × 720),
// or less when the desktop is smaller. At 4 : 3 the picture's columns are then
// 3 window pixels wide and its rows 3.6 tall.
constexpr int windowScale = 3;

// Used when the display does not say how often it refreshes.
constexpr int fallbackRefreshHz = 60;

// Outside a frame loop polls and pauses are gathered into frames of their own:
// an editor polling every 10 ms, its picture changing at every poll (a
// blinking colour), would otherwise wake the host a hundred times a second and
// present at every refresh. Machine time runs ahead across them until a
// frame's time is ahead of real time, waited off in one, where the picture is
// presented; a key typed meanwhile is read at the next poll after the wait, as
// a frame loop reads it at its next frame.
constexpr int64_t gatheredWaitNs = platform::framePeriodNs;

// A key poll this soon after the window's events were last taken (as every poll
// after a wait is: the pacer takes them when it wakes) does not ask again; each
// asking is a few system calls, and an idle program polls a hundred times a second.
constexpr int64_t pumpGapNs = 1'000'000;

// Waits up to this long are slept through without listening to the window
// (a frame is 40 ms, a modal screen's turn 35 ms).
constexpr int64_t sleptThroughNs = 50'000'000;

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

// Why no window opened: the display the environment names could not be
// opened, or it names none.
std::string noDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* name = std::getenv(variable); name && *name) return std::string("cannot open display ") + name;
    return "no display for the window (neither DISPLAY nor WAYLAND_DISPLAY names one)";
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
            case SDL_SCANCODE_DELETE: p.key = Key::del; break;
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

// Pixels the picture's 0xRRGGBB words are written into as they are.
bool holdsRgbWords(const SDL_PixelFormat* f) {
    return f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0x00FF00 && f->Bmask == 0x0000FF;
}

}  // namespace

SdlHost::SdlHost()
    : pacer_({.now = steadyNowNs,
              .wait = [this](int64_t ns) { waitForEvents(ns); },
              .present = [this] { present(); },
              .pumpEvents = [this] { pumpEvents(); }},
             1'000'000'000 / fallbackRefreshHz, gatheredWaitNs) {
    clipboardOut_.reserve(clipboardRoom);
}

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
    const size_t before = platform::HostAccess::keyQueue(m).size();
    pads_.keyWanted(steadyNowNs(), m);
    recording_.keysQueued(m, before);
    if (!platform::HostAccess::keysWaiting(m)) recording_.emptyPoll();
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
    pacer_.timePassed(machineNs, changed, platform::HostAccess::frameEnds(m));
}

double SdlHost::timeOfDay() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    tm local;
    localtime_r(&now.tv_sec, &local);
    long hundredths = ((local.tm_hour * 60L + local.tm_min) * 60 + local.tm_sec) * 100 + now.tv_nsec / 10'000'000;
    return recording_.clockRead(double(hundredths) / 100);
}

void SdlHost::terminalKeyWait() { waitForTerminalKey(STDIN_FILENO); }

size_t SdlHost::clipboardText(std::span<char> into) {
    if (!SDL_HasClipboardText()) return 0;
    char* text = SDL_GetClipboardText();
    if (!text) return 0;
    const size_t length = std::strlen(text);
    std::copy_n(text, std::min(length, into.size()), into.begin());
    SDL_free(text);
    return length;
}

void SdlHost::setClipboardText(std::string_view text) {
    clipboardOut_.assign(text.begin(), text.end());
    clipboardOut_.push_back('\0');
    SDL_SetClipboardText(clipboardOut_.data());
}

void SdlHost::programEnded(platform::Machine&) {
    recording_.runEnded();
    closeWindow();
}

void SdlHost::openWindow(const platform::Machine& m) {
    std::string title = programName(m.moduleName);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s: %s (%s)\n", title.c_str(), noDisplay().c_str(), SDL_GetError());
        throw platform::RunEnd{platform::RunEnd::error};
    }
    // Without a desktop SDL falls back to drivers that show nothing; a program
    // that nobody can see or type into would wait for ever.
    if (isInvisibleDriver(SDL_GetCurrentVideoDriver()) && !std::getenv("SDL_VIDEODRIVER")) {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), noDisplay().c_str());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw platform::RunEnd{platform::RunEnd::error};
    }
    int scale = windowScale;
    SDL_Rect desktop;
    if (SDL_GetDisplayUsableBounds(0, &desktop) == 0)
        scale = std::clamp(std::min(desktop.w / displayWidth, desktop.h / displayHeight), 1, windowScale);
    // The picture is scaled in plain code straight into the window's own
    // pixels (shared memory under X11), and only the rows that changed are
    // sent. Without this SDL would put an OpenGL texture behind the window's
    // pixels, which Mesa's software rasteriser (as under Xvfb) copies at several
    // times the cost, and with a graphics card shows the same picture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, scale * displayWidth,
                               scale * displayHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ && !shared_.open(window_) && !SDL_GetWindowSurface(window_)) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!window_) {
        std::fprintf(stderr, "%s: the window could not be opened: %s\n", title.c_str(), SDL_GetError());
        closeWindow();
        throw platform::RunEnd{platform::RunEnd::error};
    }
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
        pacer_.setRefreshInterval(1'000'000'000 / mode.refresh_rate);
    SDL_StartTextInput();
    pads_.open();
    KeyReleaseWatch::enable();
}

void SdlHost::closeWindow() {
    pads_.close();
    shared_.close();
    if (converted_) SDL_FreeSurface(converted_);
    if (window_) SDL_DestroyWindow(window_);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    converted_ = nullptr;
    window_ = nullptr;
}

void SdlHost::pumpEvents() {
    if (!window_) return;
    lastPumpNs_ = steadyNowNs();
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
}

void SdlHost::waitForEvents(int64_t ns) {
    if (!window_) return std::this_thread::sleep_for(std::chrono::nanoseconds(ns));
    // A frame's wait, or a screen's turn, is slept in one and the events that
    // came meanwhile are taken as it ends: a key is read only after the wait
    // anyway, and each wake-up for an event is a few system calls more.
    if (ns <= sleptThroughNs) {
        sleepWatchingHotPlug(ns);
        return pumpEvents();
    }
    // Longer waits answer the window as its events come (a close, an expose).
    // Whole milliseconds, rounded up: a wait cut short would come back for
    // the rest at once, and again.
    SDL_Event event;
    const bool arrived = SDL_WaitEventTimeout(&event, int((ns + 999'999) / 1'000'000)) != 0;
    lastPumpNs_ = steadyNowNs();
    if (!arrived) return;
    handle(event);
    while (SDL_PollEvent(&event)) handle(event);
}

// A plain sleep, cut short only by a device plugged in (a pad to look for).
void SdlHost::sleepWatchingHotPlug(int64_t ns) {
    pollfd watched{.fd = pads_.hotPlugFd(), .events = POLLIN, .revents = 0};
    if (watched.fd < 0) return std::this_thread::sleep_for(std::chrono::nanoseconds(ns));
    const timespec timeout{.tv_sec = time_t(ns / 1'000'000'000), .tv_nsec = long(ns % 1'000'000'000)};
    if (ppoll(&watched, 1, &timeout, nullptr) > 0) pads_.hotPlugged(steadyNowNs());
}

void SdlHost::handle(const SDL_Event& event) {
    // Whatever the event queued is part of a recording, however it ends.
    struct Noted {
        WindowRecording& recording;
        const platform::Machine& m;
        size_t before = platform::HostAccess::keyQueue(m).size();
        ~Noted() { recording.keysQueued(m, before); }
    } noted{recording_, *machine_};
    if (pads_.handle(event, steadyNowNs(), *machine_)) return;
    switch (event.type) {
        case SDL_QUIT: return windowClosed();
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) return windowClosed();
            // Shown again, uncovered or resized: draw the picture anew.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                redrawDue_ = true;
                platform::HostAccess::pictureChanged(*machine_) = true;
            }
            break;
        case SDL_SYSWMEVENT:
            releases_.windowSystemEvent(*event.syswm.msg);
            shared_.windowSystemEvent(*event.syswm.msg);
            break;
        case SDL_KEYDOWN: {
            KeyPress press = keyPressOf(event.key);
            // SDL's guess of a repeat, wrong when the key was released in between.
            if (releases_.pressFollowsRelease()) press.repeat = false;
            switch (keys_.keyDown(press, *machine_)) {
                case WindowCommand::toggleFullscreen: toggleFullscreen(); break;
                case WindowCommand::togglePictureView: togglePictureView(); break;
                case WindowCommand::toggleRecording:
                    SDL_SetWindowTitle(window_, recording_.toggle(SDL_GetWindowTitle(window_)).c_str());
                    break;
                case WindowCommand::none: break;
            }
            break;
        }
        case SDL_TEXTINPUT: keys_.textTyped(event.text.text, *machine_); break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: mouseEvent(event); break;
        default: break;
    }
}

// Only for a program that reads the pointer, and only once the picture has
// been drawn: the point is taken through the geometry it was drawn with.
void SdlHost::mouseEvent(const SDL_Event& event) {
    if (!platform::HostAccess::takesPointer(*machine_) || drawnWidth_ <= 0 || drawnHeight_ <= 0) return;
    const bool motion = event.type == SDL_MOUSEMOTION;
    const uint8_t button = event.button.button == SDL_BUTTON_LEFT    ? platform::firstButton
                           : event.button.button == SDL_BUTTON_RIGHT ? platform::secondButton
                                                                     : 0;
    if (!motion && button == 0) return;
    // Mouse positions are in the window's points, its pixels may be finer.
    int pointsWide = 0, pointsHigh = 0;
    SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
    if (pointsWide <= 0 || pointsHigh <= 0) return;
    const int x = motion ? event.motion.x : event.button.x, y = motion ? event.motion.y : event.button.y;
    const Placement p = fitPicture(drawnWidth_, drawnHeight_, view_);
    const PicturePoint at = picturePointAt({p.x, p.y, p.width, p.height}, (x + 0.5) * drawnWidth_ / pointsWide,
                                           (y + 0.5) * drawnHeight_ / pointsHigh);
    std::optional<platform::PointerEvent> sent = motion                              ? pointer_.moved(at)
                                                 : event.type == SDL_MOUSEBUTTONDOWN ? pointer_.pressed(at, button)
                                                                                     : pointer_.released(at, button);
    if (sent) machine_->queuePointer(*sent);
}

// The run ends, unless the program asks first (mason with unsaved changes).
void SdlHost::windowClosed() {
    if (!platform::HostAccess::takesCloseRequests(*machine_)) throw platform::RunEnd{platform::RunEnd::closed};
    machine_->pressKey(platform::keys::extendedKey(platform::keys::closeRequestScan));
}

void SdlHost::present() {
    if (!window_) return;
    const platform::Machine& m = *machine_;
    if (!redrawDue_ && shown_.matches(m)) return;
    const DrawTarget target = drawTarget();
    if (!target.words) return;  // no pixels to draw into: the last picture stays, and redrawDue_ with it
    const bool whole = redrawDue_ || target.fresh || target.width != drawnWidth_ || target.height != drawnHeight_;
    redrawDue_ = false;
    drawnWidth_ = target.width;
    drawnHeight_ = target.height;
    const Placement p = fitPicture(std::max(target.width, 1), std::max(target.height, 1), view_);
    scaler_.setSize(p.width, p.height);
    // Only the window rows showing a picture row that looks different are
    // scaled again; a cycled colour or a moved actor touches a few rows.
    const ShownPicture::Rows changed = shown_.show(m, whole);
    int count = 0;
    uint32_t* picture = target.words + size_t(p.y) * target.pitchWords + p.x;
    for (const PictureScaler::RowSpan& rows : scaler_.scaleChanged(shown_.rgb(), changed, picture, target.pitchWords))
        sent_[count++] = {p.x, p.y + rows.first, p.width, rows.end - rows.first};
    if (whole) {
        // Black bars where the picture leaves room; a picture filling the
        // window covers every pixel and has none.
        const SDL_Rect bars[] = {{0, 0, target.width, p.y},
                                 {0, p.y + p.height, target.width, target.height - p.y - p.height},
                                 {0, p.y, p.x, p.height},
                                 {p.x + p.width, p.y, target.width - p.x - p.width, p.height}};
        for (const SDL_Rect& bar : bars)
            for (int y = bar.y; y < bar.y + bar.h; ++y)
                std::fill_n(target.words + size_t(y) * target.pitchWords + bar.x, std::max(bar.w, 0), 0u);
        sent_[0] = {0, 0, target.width, target.height};
        count = 1;
    }
    if (count > 0) send(count);
}

SdlHost::DrawTarget SdlHost::drawTarget() {
    if (shared_.isOpen()) {
        int width = 0, height = 0;
        SDL_GetWindowSize(window_, &width, &height);  // X11 windows: pixels
        const SharedWindowPixels::Pixels pixels = shared_.pixels(std::max(width, 1), std::max(height, 1));
        return {pixels.words, pixels.width, pixels.height, pixels.pitchWords, pixels.fresh};
    }
    // A new size gives the window new pixels, holding nothing yet.
    SDL_Surface* window = SDL_GetWindowSurface(window_);
    SDL_Surface* target = window ? scalingTarget(window) : nullptr;
    if (!target) return {};
    const bool fresh = window != drawnSurface_;
    drawnSurface_ = window;
    return {static_cast<uint32_t*>(target->pixels), target->w, target->h, target->pitch / int(sizeof(uint32_t)), fresh};
}

void SdlHost::send(int count) {
    if (shared_.isOpen()) return shared_.send(sent_.data(), count);
    SDL_Surface* window = SDL_GetWindowSurface(window_);
    if (!window) return;
    if (converted_)
        for (int i = 0; i < count; ++i) SDL_BlitSurface(converted_, &sent_[i], window, &sent_[i]);
    SDL_UpdateWindowSurfaceRects(window_, sent_.data(), count);
}

SDL_Surface* SdlHost::scalingTarget(SDL_Surface* window) {
    if (holdsRgbWords(window->format)) return window;
    if (!converted_ || converted_->w != window->w || converted_->h != window->h) {
        if (converted_) SDL_FreeSurface(converted_);
        converted_ = SDL_CreateRGBSurfaceWithFormat(0, window->w, window->h, 32, SDL_PIXELFORMAT_RGB888);
    }
    return converted_;
}

void SdlHost::togglePictureView() {
    view_ = view_ == PictureView::periodAspect ? PictureView::squarePixels : PictureView::periodAspect;
    redrawDue_ = true;
    platform::HostAccess::pictureChanged(*machine_) = true;
}

void SdlHost::toggleFullscreen() {
    if (ownFullscreen_) {
        // Back to the window as it was.
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        ownFullscreen_ = false;
    } else if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
        SDL_SetWindowFullscreen(window_, 0);
    } else if (windowManagerRuns(window_)) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // No window manager to ask: the window itself is made as large as its
        // screen, which nothing stands in the way of.
        SDL_Rect screen;
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &screen) == 0) {
            SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
            SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
            SDL_SetWindowPosition(window_, screen.x, screen.y);
            SDL_SetWindowSize(window_, screen.w, screen.h);
            ownFullscreen_ = true;
        }
    }
    redrawDue_ = true;
    platform::HostAccess::pictureChanged(*machine_) = true;
}

}  // namespace host
