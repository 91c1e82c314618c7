// The page's side of the machine: presentation of what changed through the
// colour table into the page's image, key events taken from the page's queue,
// and sleeps that hand the browser its turn and end early when a key comes.
#include "host/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <string>

#include "host/common/picture.h"
#include "host/web/key_events.h"
#include "platform/host_access.h"
#include "platform/timing.h"

namespace host {

namespace {

constexpr int pixelCount = platform::screenWidth * platform::screenHeight;

// Machine time ahead of real time by no more than this is not slept off yet:
// timePassed follows every step of machine time, some as short as one
// colour-port write.
constexpr int64_t slackNs = 2'000'000;

// A lag of real time behind machine time longer than this (a stalled tab, a
// slow presentation) is forgiven rather than rushed through.
constexpr int64_t forgivenLagNs = 10'000'000;

// A step of machine time this long is a wait (a frame's wait for its period,
// an empty key poll, a counted pause).
constexpr int64_t waitStepNs = 5'000'000;

// The picture is presented where it is complete: at the start of a wait that
// is not a key poll (fief's frame, after its colour step; a modal screen's
// colour turn), or at an empty poll of a program that has no such waits
// (none for this long of machine time: rove, limner).
constexpr int64_t framedWithinNs = 100'000'000;

// At most one presentation in this long of machine time: each costs the
// browser a frame of its own (about 2.5 ms of CPU with software compositing),
// and fief's frames are 40 ms apart. A key taken since the last presentation
// is answered at the next presentation point, whenever it comes.
constexpr int64_t presentGapNs = 35'000'000;

// Drawing that goes on this long without a wait is still shown as it goes.
constexpr int64_t drawingShownNs = 50'000'000;

// Empty polls that change nothing on screen run ahead of real time by up to
// this, slept off in one sleep that a key ends at once; empty polls that do
// change it (a blinking cursor) by up to one presentation gap.
constexpr int64_t idleLeadNs = 1'000'000'000;

int64_t nowNs() { return int64_t(emscripten_get_now() * 1e6); }

}  // namespace

// The page's side (page.js): its picture, its queue of key events, its clock.
// The rectangle's pixels of the whole picture `rgba` are the ones to draw.
EM_JS(void, pageShowPicture, (const uint8_t* rgba, int x, int y, int width, int height),
      { Module.suitePage.showPicture(HEAPU8.subarray(rgba, rgba + 256000), x, y, width, height); });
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
EM_JS(bool, pageCountsQuietPolls, (), { return !!Module.suitePage.countsQuietPolls; });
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
EM_JS(double, pageTimeOfDay, (), {
    const d = new Date();
    return (((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 100 + Math.floor(d.getMilliseconds() / 10)) /
           100;
});

WebHost::WebHost(WebSettings settings)
    : settings_(std::move(settings)), rgba_(4 * pixelCount), countQuietPolls_(pageCountsQuietPolls()) {
    offsetNs_ = nowNs();  // machine time 0 is now
}

void WebHost::screenModeSet(platform::Machine& m) {
    machine_ = &m;
    pageScreenModeSet();
    changes_.forget();
    platform::HostAccess::pictureChanged(m) = true;
}

void WebHost::keyWanted(platform::Machine& m) {
    machine_ = &m;
    if (!settings_.script) {
        if (countQuietPolls_) pageKeyWanted(changes_.changed(m).empty());
        takePageKeys();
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
    const int64_t machineNs = platform::HostAccess::machineTimeNs(m);
    const int64_t step = machineNs - previousMachineNs_;
    const int64_t now = nowNs();
    if (now - (previousMachineNs_ + offsetNs_) > forgivenLagNs) offsetNs_ = now - previousMachineNs_;
    previousMachineNs_ = machineNs;
    const bool emptyPoll = pollWasEmpty_ && step == platform::emptyPollNs;
    pollWasEmpty_ = false;

    const bool wait = step >= waitStepNs;
    if (wait) lastWaitNs_ = machineNs;
    if (wait && !emptyPoll) lastFrameWaitNs_ = machineNs;
    const bool presentPoint = wait && (!emptyPoll || machineNs - lastFrameWaitNs_ >= framedWithinNs);
    bool& changed = platform::HostAccess::pictureChanged(m);
    const int64_t sincePresent = machineNs - lastPresentNs_;
    if (changed && ((presentPoint && (sincePresent >= presentGapNs || keyTaken_)) ||
                    (sincePresent >= drawingShownNs && machineNs - lastWaitNs_ >= drawingShownNs)))
        present();

    const int64_t ahead = machineNs + offsetNs_ - now;
    if (ahead > (!emptyPoll ? slackNs : changed ? presentGapNs : idleLeadNs)) sleepAhead(ahead, emptyPoll);
}

// Sleeps until real time catches up with machine time, taking the keys that
// come meanwhile. Ahead by empty polls alone, the machine answers a key at
// once: its lead is forgiven. Any other wait keeps its length.
void WebHost::sleepAhead(int64_t aheadNs, bool polls) {
    const int64_t until = nowNs() + aheadNs;
    for (int64_t left = aheadNs; left > 0; left = until - nowNs()) {
        if (!pageSleep(double(std::max<int64_t>(1, left / 1'000'000)))) return;
        if (takePageKeys() && polls) {
            offsetNs_ = nowNs() - previousMachineNs_;
            return;
        }
    }
}

double WebHost::timeOfDay() { return settings_.clock ? *settings_.clock : pageTimeOfDay(); }

// The report went to the page's text panel; a scripted run takes nothing from
// its script here, as the headless runner does.
void WebHost::terminalKeyWait() {
    if (!settings_.script) pageWaitForKey();
}

// The picture as it stands at the end stays on the page (a scripted run's
// result), whatever the presentation schedule left unshown.
void WebHost::programEnded(platform::Machine& m) {
    machine_ = &m;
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
        deliverKeyEvent(keys_, e, *machine_);
        any = keyTaken_ = true;
    }
    return any;
}

// Only the rectangle that changed is converted and drawn; nothing, when
// nothing did.
void WebHost::present() {
    if (!machine_) return;
    platform::Machine& m = *machine_;
    platform::HostAccess::pictureChanged(m) = false;
    lastPresentNs_ = previousMachineNs_;
    const PictureRect rect = changes_.changed(m);
    if (rect.empty()) return;
    changes_.shown(m);
    keyTaken_ = false;
    rectToRgba(m, rect, rgba_.data());
    pageShowPicture(rgba_.data(), rect.x, rect.y, rect.width, rect.height);
}

}  // namespace host
