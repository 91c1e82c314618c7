// Key names are the keyboard's own words; the help screen's are cut short to
// fit its key column of 11.
#include "mason/screen_keys.h"

#include <cctype>

#include "mason/text_wrap.h"
#include "platform/cp437.h"
#include "platform/machine.h"

namespace mason {

namespace {

namespace keys = platform::keys;

struct Name {
    std::string_view shortName, fullName;
};

// A scan code not listed gives empty names, and appendName then adds nothing.
Name scanName(uint8_t code) {
    switch (code) {
        case keys::cursorUp: return {"Up", "Up"};
        case keys::cursorDown: return {"Dn", "Down"};
        case keys::cursorLeft: return {"Lt", "Left"};
        case keys::cursorRight: return {"Rt", "Right"};
        case keys::home: return {"Home", "Home"};
        case keys::end: return {"End", "End"};
        case keys::pageUp: return {"PgUp", "Page Up"};
        case keys::pageDown: return {"PgDn", "Page Down"};
        case keys::del: return {"Del", "Delete"};
        case keys::closeRequestScan: return {"win closed", "the window closed"};
        default: return {};
    }
}

// Empty names mean the character has no word of its own; appendName tests for this and falls back
// to the control or plain form.
Name characterName(char c) {
    switch (c) {
        case ' ': return {"Space", "space"};
        case keys::enter: return {"Enter", "Enter"};
        case keys::escape: return {"Esc", "Escape"};
        case keys::backspace: return {"Bksp", "Backspace"};
        case keys::tab: return {"Tab", "Tab"};
        default: return {};
    }
}

void appendName(std::string& out, Key k, bool full) {
    const auto pick = [&](Name n) { out.append(full ? n.fullName : n.shortName); };
    switch (k.kind) {
        case Key::none: return;
        case Key::letter: out.push_back(char(std::toupper(k.code))); return;
        case Key::scan:
            // The number is the distance from F1's scan code plus 1, which relies on the codes of
            // F1 to F10 being consecutive.
            if (k.code >= keys::functionKeyScan(1) && k.code <= keys::functionKeyScan(10))
                out.append("F").append(std::to_string(k.code - keys::functionKeyScan(1) + 1));
            else
                pick(scanName(k.code));
            return;
        case Key::character:
            // Named characters must be tried first: Enter, Escape, Backspace and Tab are control
            // codes too and would otherwise come out in the Ctrl form. For the rest, adding '@'
            // (64) gives the letter: code 26 becomes 90, 'Z', shown as "^Z".
            if (const Name n = characterName(char(k.code)); !n.fullName.empty())
                pick(n);
            else if (k.code < ' ')
                out.append(full ? "Ctrl+" : "^").push_back(char(k.code + '@'));
            else
                out.push_back(char(k.code));
            return;
        case Key::cursorKeys: pick({"cursor", "cursor keys"}); return;
        case Key::digits: pick({"0-9", "0 … 9"}); return;
        case Key::printable: pick({"a char", "a character"}); return;
        case Key::anyKey: pick({"other keys", "any other key"}); return;
    }
}

}  // namespace

// Character kinds need a key string of exactly one byte, while cursor and other scan keys are
// compared by the scan code taken from the whole string.
bool matches(Key k, const platform::KeyString& key) {
    const bool one = key.size() == 1;
    const uint8_t c = one ? uint8_t(key[0]) : 0;
    const int scanCode = keys::scanCodeOf(key);
    switch (k.kind) {
        case Key::none: return false;
        case Key::character: return one && c == k.code;
        // Only the pressed key is folded to lower case, so a letter entry stored as a capital
        // would never match.
        case Key::letter: return one && std::tolower(c) == k.code;
        case Key::scan: return scanCode == k.code;
        case Key::cursorKeys:
            return scanCode == keys::cursorUp || scanCode == keys::cursorDown || scanCode == keys::cursorLeft ||
                   scanCode == keys::cursorRight;
        case Key::digits: return one && c >= '0' && c <= '9';
        // `c` is unsigned, so codes from 128 up count as printable; 127 is left out.
        case Key::printable: return one && c >= ' ' && c != 127;
        case Key::anyKey: return !key.empty();
    }
    return false;
}

int Keys::indexOf(const platform::KeyString& pressed) const {
    // Unused places hold Key::none, which matches nothing, so the whole array can be searched. The
    // lowest matching place wins, and commands rely on that index to tell their keys apart.
    for (int i = 0; i < int(std::size(key)); ++i)
        if (matches(key[i], pressed)) return i;
    return -1;
}

std::string keyNames(const Keys& keys, bool full) {
    std::string out;
    for (const Key k : keys.key) {
        if (k.kind == Key::none) continue;
        if (!out.empty()) out.append(full ? ", " : " ");
        appendName(out, k, full);
    }
    return out;
}

// Adds at most one key, the first that can be named, and nothing at all when there is none.
void appendHint(platform::Text& out, const Keys& keys, std::string_view help) {
    for (const Key k : keys.key) {
        if (k.kind == Key::none || (k.kind == Key::scan && k.code == keys::closeRequestScan)) continue;
        // No comma goes in at the start or after a blank, so a caller can put a lead-in text
        // ending in a blank before the first hint.
        if (!out.empty() && out.back() != ' ') out.append(", ");
        appendName(out, k, false);
        out.append(" ").append(help);
        return;
    }
}

// Any other key gives the step (0, 0).
Step cursorStep(const platform::KeyString& key) {
    switch (keys::scanCodeOf(key)) {
        case keys::cursorLeft: return {-1, 0};
        case keys::cursorRight: return {1, 0};
        case keys::cursorUp: return {0, -1};
        case keys::cursorDown: return {0, 1};
        default: return {};
    }
}

std::vector<std::string> helpRows(const ScreenHelp& help) {
    std::vector<std::string> rows;
    const auto add = [&](std::string names, std::string_view what) {
        // Pads the names to the key column but keeps at least one blank before the help: "U ^Z"
        // grows from 4 to 11 characters, while names of 11 characters would become 12 and push
        // their help one column right.
        names.resize(std::max(names.size() + 1, size_t(helpKeyWidth)), ' ');
        for (std::string& row : wrapText(platform::screenText(names.append(what)), platform::textColumns, helpKeyWidth))
            rows.push_back(std::move(row));
    };
    for (const ScreenHelp::Line& line : help.keys) add(keyNames(line.keys, false), line.help);
    for (const PointerHelp& p : help.pointer) add(std::string(p.name), p.help);
    return rows;
}

}  // namespace mason
