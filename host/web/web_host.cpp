// The page's side of the machine: presentation through the colour table into
// the page's image, key events taken from the page's queue, and sleeps that
// hand the browser its turn.
#include "host/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "host/common/picture.h"
#include "host/web/key_events.h"
#include "platform/host_access.h"

namespace host {

namespace {

// Used until the page measures its display's refresh (browsers do not say).
constexpr int refreshHz = 60;

constexpr int pixelCount = platform::screenWidth * platform::screenHeight;

int64_t nowNs() { return int64_t(emscripten_get_now() * 1e6); }

// Hands the browser its turn for this long (it draws, delivers events, runs timers).
void sleepNs(int64_t ns) { emscripten_sleep(unsigned(std::max<int64_t>(1, (ns + 500'000) / 1'000'000))); }

}  // namespace

// The page's side (page.js): its picture, its queue of key events, its clock.
EM_JS(void, pageShowPicture, (const uint8_t* rgba),
      { Module.suitePage.showPicture(HEAPU8.subarray(rgba, rgba + 256000)); });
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
// The machine asks for a key with its own queue empty; `shown`: the page shows
// the picture as it stands (the tests' sign that typed keys have all been taken).
EM_JS(void, pageKeyWanted, (bool shown), { Module.suitePage.keyWanted(shown); });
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
    : settings_(std::move(settings)),
      rgba_(4 * pixelCount),
      pacer_({.now = nowNs,
              .wait =
                  [this](int64_t ns) {
                      sleepNs(ns);
                      takePageKeys();
                  },
              .present = [this] { present(); },
              .pumpEvents = [this] { takePageKeys(); }},
             1'000'000'000 / refreshHz) {}

void WebHost::screenModeSet(platform::Machine& m) {
    machine_ = &m;
    pageScreenModeSet();
    shown_.forget();
    platform::HostAccess::pictureChanged(m) = true;
}

void WebHost::keyWanted(platform::Machine& m) {
    machine_ = &m;
    if (!settings_.script) {
        pageKeyWanted(shown_.matches(m));
        return takePageKeys();
    }
    auto shot = [&](const std::string& name) {
        pictureToRgba(m, rgba_.data());
        pageShot(name.c_str(), rgba_.data());
    };
    if (!settings_.script->feed(m, shot)) throw platform::RunEnd{platform::RunEnd::closed};
}

void WebHost::timePassed(platform::Machine& m) {
    machine_ = &m;
    pacer_.timePassed(platform::HostAccess::machineTimeNs(m), platform::HostAccess::pictureChanged(m),
                      platform::HostAccess::frameEnds(m));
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

void WebHost::takePageKeys() {
    // A key event's code and key are short names or one character.
    char code[32], key[32];
    for (int flags; (flags = pageTakeKeyEvent(code, sizeof code, key, sizeof key)) >= 0;) {
        // Scripted runs take keys from their script alone.
        if (settings_.script || !machine_) continue;
        BrowserKeyEvent e{code, key, (flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0};
        deliverKeyEvent(keys_, e, *machine_);
    }
}

void WebHost::present() {
    if (!machine_) return;
    const platform::Machine& m = *machine_;
    if (shown_.matches(m)) return;
    shown_.remember(m);
    pictureToRgba(m, rgba_.data());
    pageShowPicture(rgba_.data());
}

}  // namespace host
