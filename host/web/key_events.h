// The browser's key events in the window's key table: a keydown's `code`
// (the physical key), `key` (what the layout makes of it) and modifiers become
// the key reader's presses and typed text. Free of Emscripten, so that the
// mapping is tested natively.
#pragma once

#include <string_view>

#include "host/common/key_reader.h"
#include "platform/machine.h"

namespace host {

struct BrowserKeyEvent {
    std::string_view code;  // KeyboardEvent.code: "ArrowUp", "KeyA", "Numpad7", "F1", …
    std::string_view key;   // KeyboardEvent.key: "a", "A", "é", "Enter", "Shift", …
    bool ctrl = false, alt = false;
    bool repeat = false;
};

// The press as the window would describe it.
KeyPress keyPressOf(const BrowserKeyEvent& e);

// The text the event types (UTF-8), or "" when it types none: a `key` of one
// character, without Ctrl or Alt alone (both together are AltGr).
std::string_view typedText(const BrowserKeyEvent& e);

// Queues what the event gives in m, exactly as the window does: the press,
// then its typed text. Returns the window command the press is instead.
WindowCommand deliverKeyEvent(KeyReader& reader, const BrowserKeyEvent& e, platform::Machine& m);

}  // namespace host
