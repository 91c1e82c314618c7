// The page's side of the machine: presentation of what changed through the
// colour table into the page's image, key events taken from the page's queue,
// and sleeps that hand the browser its turn and end early when a key comes.
#include "host/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <ctime>
#include <string>

#include "host/common/picture.h"
#include "host/common/picture_point.h"
#include "host/web/key_events.h"
#include "platform/host_access.h"
#include "platform/timing.h"

namespace host {

namespace {

constexpr int pixelCount = platform::screenWidth * platform::screenHeight;

// At most one presentation a frame of fief's: each costs the browser a frame
// of its own (2.5 to 4.5 ms of CPU with software compositing, measured). The
// pacer presents where the picture is complete, never within this of the
// last presentation: a little less than a frame, so that frames that end a
// little early are shown all the same.
constexpr int64_t presentIntervalNs = platform::framePeriodNs * 7 / 8;

// Empty polls that change nothing on screen run ahead of real time by up to
// this, slept in one sleep that a key ends at once.
constexpr int64_t runAheadIdleNs = 1'000'000'000;

int64_t nowNs() { return int64_t(emscripten_get_now() * 1e6); }

}  // namespace

// The page's side (page.js): its picture, its queue of key events, its clock.
// The pixels of the whole picture `rgba` in the `count` rectangles (x, y,
// width, height) are the ones to draw.
EM_JS(void, pageShowPicture, (const uint8_t* rgba, const int* rects, int count), {
    const r = HEAP32.subarray(rects >> 2, (rects >> 2) + 4 * count);
    const list = [];
    for (let i = 0; i < count; ++i) list.push([ r[4 * i], r[4 * i + 1], r[4 * i + 2], r[4 * i + 3] ]);
    Module.suitePage.showPicture(HEAPU8.subarray(rgba, rgba + 256000), list);
});
EM_JS(void, pageScreenModeSet, (), { Module.suitePage.screenModeSet(); });
EM_JS(void, pageShot, (const char* name, const uint8_t* rgba),
      { Module.suitePage.shot(UTF8ToString(name), HEAPU8.slice(rgba, rgba + 256000)); });
// Copies the oldest queued key event into the buffers; its flags (1 Ctrl,
// 2 Alt, 4 repeat), or -1 when none is queued.
EM_JS(int, pageTakeKeyEvent, (char* code, int codeSize, char* key, int keySize), {
    const e = Module.suitePage.takeKeyEvent();
    if (!e) return -1;
    stringToUTF8(e.code, code, codeSize);
    stringToUTF8(e.key, key, keySize);
    return (e.ctrl ? 1 : 0) | (e.alt ? 2 : 0) | (e.repeat ? 4 : 0);
});
// The oldest queued mouse event over the picture: its kind (0 move, 1 press,
// 2 release), or -1 when none is queued; its button, its point and the
// picture's rectangle on the page, in device pixels.
EM_JS(int, pageTakePointerEvent, (int* button, double* x, double* y, int* rect), {
    const e = Module.suitePage.takePointerEvent();
    if (!e) return -1;
    HEAP32[button >> 2] = e.button;
    HEAPF64[x >> 3] = e.x;
    HEAPF64[y >> 3] = e.y;
    for (let i = 0; i < 4; ++i) HEAP32[(rect >> 2) + i] = e.rect[i];
    return e.kind;
});
EM_JS(bool, pageCountsQuietPolls, (), { return !!Module.suitePage.countsQuietPolls; });
// The page's clipboard text: its length in UTF-8, as much of it as fits copied.
EM_JS(int, pageClipboardText, (char* into, int size), {
    const text = Module.suitePage.clipboardText();
    const length = lengthBytesUTF8(text);
    const bytes = new Uint8Array(length + 1);
    stringToUTF8Array(text, bytes, 0, length + 1);
    HEAPU8.set(bytes.subarray(0, Math.min(length, size)), into);
    return length;
});
EM_JS(void, pageWriteClipboard, (const char* text, int length),
      { Module.suitePage.writeClipboard(UTF8ToString(text, length)); });
// The machine asks for a key with its own queue empty; `shown`: the page shows
// the picture as it stands (the tests' sign that typed keys have all been taken).
EM_JS(void, pageKeyWanted, (bool shown), { Module.suitePage.keyWanted(shown); });
// Hands the browser its turn for `ms` milliseconds (it draws, delivers events,
// runs timers), or until a key event comes: then 1.
EM_ASYNC_JS(int, pageSleep, (double ms), { return await Module.suitePage.sleep(ms); });
// The report's prompt ends no line: the module's standard error holds it back
// until a line ends, so it is handed to the page's text panel first.
EM_ASYNC_JS(void, pageWaitForKey, (), {
    const stream = FS.getStream(2);
    const tty = stream && stream.tty;
    if (tty && tty.output && tty.output.length > 0) {
        Module.suitePage.writeText(UTF8ArrayToString(tty.output, 0));
        tty.output = [];
    }
    await Module.suitePage.nextKeyEvent();
});
// The mark that the page records, and a recording offered for download.
EM_JS(void, pageRecording, (bool on), { Module.suitePage.recording(on); });
EM_JS(void, pageOfferRecording, (const char* name, const char* text),
      { Module.suitePage.offerRecording(UTF8ToString(name), UTF8ToString(text)); });
// The first connected pad of the browser's standard layout: its pressed
// buttons as bits by index, the left stick in -32767 … 32767; false without one.
EM_JS(bool, pageReadPad, (uint32_t * buttons, int* x, int* y), {
    const pad = Module.suitePage.readPad();
    if (!pad) return false;
    HEAPU32[buttons >> 2] = pad.buttons;
    HEAP32[x >> 2] = pad.x;
    HEAP32[y >> 2] = pad.y;
    return true;
});
// Whether the program holds work it has not saved (the page asks before it is left).
EM_JS(void, pageUnsavedWork, (bool unsaved), { Module.suitePage.unsavedWork(unsaved); });
// Whether the program waits for a digit that answers a question (the touch controls show digits).
EM_JS(void, pageChoiceAsked, (bool asked), { Module.suitePage.choiceAsked(asked); });
EM_JS(double, pageTimeOfDay, (), {
    const d = new Date();
    return (((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 100 + Math.floor(d.getMilliseconds() / 10)) /
           100;
});

WebHost::WebHost(WebSettings settings)
    : settings_(std::move(settings)),
      rgba_(4 * pixelCount),
      countQuietPolls_(pageCountsQuietPolls()),
      pacer_({.now = nowNs,
              .wait =
                  [this](int64_t ns) {
                      pageSleep(double(std::max<int64_t>(1, ns / 1'000'000)));
                      takePageKeys();
                  },
              .present = [this] { present(); },
              .pumpEvents = [this] { takePageKeys(); }},
             presentIntervalNs, 0) {}  // its polls are gathered here (runAhead)

void WebHost::screenModeSet(platform::Machine& m) {
    machine_ = &m;
    pageScreenModeSet();
    changes_.forget();
    platform::HostAccess::pictureChanged(m) = true;
}

void WebHost::keyWanted(platform::Machine& m) {
    machine_ = &m;
    if (const bool unsaved = platform::HostAccess::holdsUnsavedWork(m); unsaved != unsavedTold_) {
        unsavedTold_ = unsaved;
        pageUnsavedWork(unsaved);
    }
    if (const bool asked = platform::HostAccess::asksChoice(m); asked != choiceTold_) {
        choiceTold_ = asked;
        pageChoiceAsked(asked);
    }
    if (!settings_.script) {
        if (countQuietPolls_) pageKeyWanted(changes_.changed(m).empty());
        takePageKeys();
        const size_t before = platform::HostAccess::keyQueue(m).size();
        pads_.keyWanted(nowNs(), m);
        notePageKeys(before);
        if (!platform::HostAccess::keysWaiting(m)) recorder_.emptyPoll();
    } else {
        auto shot = [&](const std::string& name) {
            pictureToRgba(m, rgba_.data());
            pageShot(name.c_str(), rgba_.data());
        };
        if (!settings_.script->feed(m, shot)) throw platform::RunEnd{platform::RunEnd::closed};
    }
    pollWasEmpty_ = !platform::HostAccess::keysWaiting(m);
}

void WebHost::timePassed(platform::Machine& m) {
    machine_ = &m;
    if (runAhead(m)) return;
    pacer_.timePassed(platform::HostAccess::machineTimeNs(m) - unpacedNs_, platform::HostAccess::pictureChanged(m),
                      platform::HostAccess::frameEnds(m));
}

// Empty polls run ahead of real time without waking the browser: by up to
// runAheadIdleNs while they change nothing on screen (rove waiting for a key),
// by up to a frame of fief's when they do (limner's blinking colour).
// Their time is slept here in one sleep, which a key ends at once, and never
// reaches the pacer; the step after them (or the last of them) goes to the
// pacer, which presents what they drew and waits that step. True: the step
// was taken care of here.
bool WebHost::runAhead(platform::Machine& m) {
    const bool emptyPoll = pollWasEmpty_ && !platform::HostAccess::frameEnds(m);
    pollWasEmpty_ = false;
    if (emptyPoll) {
        if (aheadNs_ == 0) aheadSinceNs_ = nowNs();
        aheadNs_ += platform::emptyPollNs;
        changedAhead_ |= platform::HostAccess::pictureChanged(m);
        if (aheadNs_ < (changedAhead_ ? platform::framePeriodNs : runAheadIdleNs)) return true;
    }
    if (aheadNs_ == 0) return false;
    // The last poll's own step is left to the pacer, unless a key came: then
    // the machine answers it at once.
    const int64_t own = emptyPoll ? platform::emptyPollNs : 0;
    const bool key = sleepUntil(aheadSinceNs_ + aheadNs_ - own);
    unpacedNs_ += aheadNs_ - (key ? 0 : own);
    aheadNs_ = 0;
    changedAhead_ = false;
    return false;
}

bool WebHost::sleepUntil(int64_t realNs) {
    for (int64_t left = realNs - nowNs(); left > 0; left = realNs - nowNs()) {
        // Woken by a key event, or at the end of a sleep short enough to look at a pad.
        pageSleep(double(std::max<int64_t>(1, left / 1'000'000)));
        if (takePageKeys()) return true;
    }
    return false;
}

size_t WebHost::clipboardText(std::span<char> into) {
    if (settings_.script) {
        const std::string& text = settings_.script->clipboard();
        std::copy_n(text.begin(), std::min(text.size(), into.size()), into.begin());
        return text.size();
    }
    return size_t(pageClipboardText(into.data(), int(into.size())));
}

void WebHost::setClipboardText(std::string_view text) {
    if (settings_.script)
        settings_.script->clipboard().assign(text);
    else
        pageWriteClipboard(text.data(), int(text.size()));
}

void WebHost::pointerTaken(platform::Machine& m, const platform::PointerEvent& event) {
    recorder_.pointerTaken(event, platform::HostAccess::keyQueue(m).size());
}

double WebHost::timeOfDay() {
    const double seconds = settings_.clock ? *settings_.clock : pageTimeOfDay();
    recorder_.clockRead(seconds);
    return seconds;
}

// The report went to the page's text panel; a scripted run takes nothing from
// its script here, as the headless runner does.
void WebHost::terminalKeyWait() {
    if (!settings_.script) pageWaitForKey();
}

// The picture as it stands at the end stays on the page (a scripted run's
// result), whatever the presentation schedule left unshown.
void WebHost::programEnded(platform::Machine& m) {
    machine_ = &m;
    if (recorder_.recording()) toggleRecording();
    if (m.isModeSet()) present();
}

bool WebHost::takePageKeys() {
    // A key event's code and key are short names or one character.
    char code[32], key[32];
    bool any = false;
    for (int flags; (flags = pageTakeKeyEvent(code, sizeof code, key, sizeof key)) >= 0;) {
        // Scripted runs take keys from their script alone.
        if (settings_.script || !machine_) continue;
        BrowserKeyEvent e{code, key, (flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0};
        const size_t before = platform::HostAccess::keyQueue(*machine_).size();
        if (deliverKeyEvent(keys_, e, *machine_) == WindowCommand::toggleRecording) toggleRecording();
        notePageKeys(before);
        any = true;
    }
    any |= takePagePointer();
    uint32_t buttons;
    int x, y;
    if (!settings_.script && machine_ && pageReadPad(&buttons, &x, &y)) {
        const size_t before = platform::HostAccess::keyQueue(*machine_).size();
        pads_.padRead(buttons, x, y, nowNs(), *machine_);
        notePageKeys(before);
        any |= platform::HostAccess::keyQueue(*machine_).size() > before;
    }
    return any;
}

// Mapped through the picture's rectangle as the page drew it; only for a
// program that reads the pointer, and never in a scripted run.
bool WebHost::takePagePointer() {
    bool any = false;
    int button = 0;
    double x = 0, y = 0;
    std::array<int, 4> r{};
    for (int kind; (kind = pageTakePointerEvent(&button, &x, &y, r.data())) >= 0;) {
        if (settings_.script || !machine_ || !platform::HostAccess::takesPointer(*machine_)) continue;
        if (r[2] <= 0 || r[3] <= 0) continue;
        const PicturePoint at = picturePointAt({r[0], r[1], r[2], r[3]}, x, y);
        const uint8_t b = uint8_t(button);
        const std::optional<platform::PointerEvent> event = kind == 0   ? pointer_.moved(at)
                                                            : kind == 1 ? pointer_.pressed(at, b)
                                                                        : pointer_.released(at, b);
        if (event) machine_->queuePointer(*event);
        any |= event.has_value();
    }
    return any;
}

void WebHost::notePageKeys(size_t before) {
    size_t i = 0;
    for (const platform::KeyString& key : platform::HostAccess::keyQueue(*machine_))
        if (i++ >= before) recorder_.keyQueued(key);
}

// The recording is named after the program and the page's local time.
void WebHost::toggleRecording() {
    if (!recorder_.recording()) {
        program_ = machine_->moduleName.substr(0, machine_->moduleName.find_last_not_of(' ') + 1);
        for (char& c : program_) c = char(std::tolower(static_cast<unsigned char>(c)));
        recorder_.start();
        pageRecording(true);
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string name = recordingFileName(program_, local);
    pageOfferRecording(
        name.c_str(),
        recorder_.script(program_ + ", recorded on the page; replay: headless " + program_ + " --keys " + name)
            .c_str());
    recorder_.stop();
    pageRecording(false);
}

// Only the rectangles that changed are converted and drawn; nothing, when
// nothing did.
void WebHost::present() {
    if (!machine_) return;
    const platform::Machine& m = *machine_;
    const PictureRects changed = changes_.changedRects(m);
    if (changed.empty()) return;
    changes_.shown(m);
    std::array<int, 4 * maxRects> rects;
    for (int i = 0; i < changed.count; ++i) {
        const PictureRect& r = changed.rects[i];
        rectToRgba(m, r, rgba_.data());
        std::copy_n(std::array{r.x, r.y, r.width, r.height}.begin(), 4, rects.begin() + 4 * i);
    }
    pageShowPicture(rgba_.data(), rects.data(), changed.count);
}

}  // namespace host
