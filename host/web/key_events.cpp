// From the names of the browser's keys to the key reader's presses.
#include "host/web/key_events.h"

#include <array>
#include <utility>

namespace host {

namespace {

// Looked up by the event's code, so the keyboard layout has no say here. A code not listed leaves
// the press's key at its default.
constexpr std::array<std::pair<std::string_view, Key>, 14> namedKeys{{
    {"ArrowUp", Key::cursorUp},
    {"ArrowDown", Key::cursorDown},
    {"ArrowLeft", Key::cursorLeft},
    {"ArrowRight", Key::cursorRight},
    {"Home", Key::home},
    {"End", Key::end},
    {"PageUp", Key::pageUp},
    {"PageDown", Key::pageDown},
    {"Delete", Key::del},
    {"Escape", Key::escape},
    {"Enter", Key::enter},
    {"NumpadEnter", Key::enter},
    {"Backspace", Key::backspace},
    {"Tab", Key::tab},
}};

// 1..10 for "F1".."F10", else 0.
int functionKeyNumber(std::string_view code) {
    // Three characters at most, so n below stays under 100.
    if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return 0;
    int n = 0;
    for (char c : code.substr(1)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    // "F10" gives 1 * 10 + 0 = 10; "F12" reaches 12 and gives 0, and the test of code[1] turns
    // away "F0" and "F01".
    return n >= 1 && n <= 10 && code[1] != '0' ? n : 0;
}

// 0..9 for "Numpad0".."Numpad9", else -1: the keypad gives digits whatever
// the Num Lock state, as in the window.
int keypadDigit(std::string_view code) {
    constexpr std::string_view prefix = "Numpad";
    if (code.size() != prefix.size() + 1 || !code.starts_with(prefix)) return -1;
    char digit = code.back();
    // None is -1 because 0 is itself a digit.
    return digit >= '0' && digit <= '9' ? digit - '0' : -1;
}

// The number of UTF-8 sequences in s.
size_t codePoints(std::string_view s) {
    size_t n = 0;
    // Bytes of the form 10xxxxxx continue a sequence and are not counted: "é" is C3 A9, which
    // counts 1.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

KeyPress keyPressOf(const BrowserKeyEvent& e) {
    KeyPress p;
    p.ctrl = e.ctrl;
    p.alt = e.alt;
    p.repeat = e.repeat;
    if (int n = functionKeyNumber(e.code)) {
        p.key = Key::function;
        p.number = n;
    } else if (int digit = keypadDigit(e.code); digit >= 0) {
        p.key = Key::keypadDigit;
        p.number = digit;
    } else if (e.key.size() == 1 && ((e.key[0] >= 'a' && e.key[0] <= 'z') || (e.key[0] >= 'A' && e.key[0] <= 'Z'))) {
        p.key = Key::letter;  // by the layout's letter, for Ctrl+letter
        // Setting bit 0x20 folds capitals onto small letters: "C" and "c" both give 2.
        p.number = (e.key[0] | 0x20) - 'a';
    } else {
        for (const auto& [name, key] : namedKeys)
            if (e.code == name) p.key = key;
    }
    return p;
}

// The result is a view into e.key, valid only while the event's characters are.
std::string_view typedText(const BrowserKeyEvent& e) {
    if (e.ctrl != e.alt) return {};
    // Names such as "Enter" count more than one character, so they type nothing.
    return !e.key.empty() && codePoints(e.key) == 1 ? e.key : std::string_view{};
}

WindowCommand deliverKeyEvent(KeyReader& reader, const BrowserKeyEvent& e, platform::Machine& m) {
    const WindowCommand command = reader.keyDown(keyPressOf(e), m);
    std::string_view text = typedText(e);
    // One event can give both: "a" is a letter press numbered 0, then the text "a". Numpad7 with
    // the key "Home" gives the digit press alone.
    if (!text.empty()) reader.textTyped(text, m);
    return command;
}

}  // namespace host
