// Key codes of the window's keys: NUL and a scan code for keys without a
// character, control codes, and typed text in the PC character set.
#include "host/common/key_reader.h"

#include "platform/cp437.h"
#include "platform/host_access.h"
#include "platform/keys.h"

namespace host {

namespace {

// Ctrl+Alt+A (A for aspect, as in some ports of the period's games) switches
// the picture view. Letters are numbered from 0 for a.
constexpr int pictureViewLetter = 0;
// Ctrl+Alt+R starts and stops recording the run.
constexpr int recordingLetter = 'r' - 'a';

// The machine's key string for a press, or "" when the press has no code.
platform::KeyString codeOf(const KeyPress& p) {
    using namespace platform::keys;
    switch (p.key) {
        case Key::cursorUp: return extendedKey(cursorUp);
        case Key::cursorDown: return extendedKey(cursorDown);
        case Key::cursorLeft: return extendedKey(cursorLeft);
        case Key::cursorRight: return extendedKey(cursorRight);
        case Key::home: return extendedKey(home);
        case Key::end: return extendedKey(end);
        case Key::pageUp: return extendedKey(pageUp);
        case Key::pageDown: return extendedKey(pageDown);
        case Key::del: return extendedKey(del);
        case Key::escape: return characterKey(escape);
        case Key::enter: return characterKey(enter);
        case Key::backspace: return characterKey(backspace);
        case Key::tab: return characterKey(tab);
        case Key::keypadDigit: return characterKey(char('0' + p.number));
        case Key::letter: return p.ctrl ? characterKey(ctrl(char('A' + p.number))) : "";
        case Key::function:
        case Key::other: return "";
    }
    return "";
}

}  // namespace

WindowCommand KeyReader::keyDown(const KeyPress& press, platform::Machine& m) {
    dropText_ = false;
    if (press.alt && press.key == Key::enter) {
        dropText_ = true;
        return press.repeat ? WindowCommand::none : WindowCommand::toggleFullscreen;
    }
    if (press.ctrl && press.alt && press.key == Key::letter && press.number == pictureViewLetter) {
        dropText_ = true;
        return press.repeat ? WindowCommand::none : WindowCommand::togglePictureView;
    }
    if (press.ctrl && press.alt && press.key == Key::letter && press.number == recordingLetter) {
        dropText_ = true;
        return press.repeat ? WindowCommand::none : WindowCommand::toggleRecording;
    }
    // A held key repeats only into an empty queue: once released, nothing of it
    // is left waiting to move the player on.
    if (press.repeat && platform::HostAccess::keysWaiting(m)) {
        dropText_ = true;
        return WindowCommand::none;
    }
    if (press.key == Key::function) {
        m.pressFunctionKey(press.number);
        return WindowCommand::none;
    }
    platform::KeyString code = codeOf(press);
    if (code.empty()) return WindowCommand::none;
    m.pressKey(code);
    dropText_ = true;
    return WindowCommand::none;
}

void KeyReader::textTyped(std::string_view utf8, platform::Machine& m) {
    if (dropText_) {
        dropText_ = false;
        return;
    }
    for (size_t i = 0; i < utf8.size();) {
        int code = platform::unicodeToCp437(platform::nextCodePoint(utf8, i));
        if (code > 0) m.pressKey(platform::keys::characterKey(char(code)));
    }
}

}  // namespace host
