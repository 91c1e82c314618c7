// A screen's keys as one table of {keys, command, help line}: the screen's
// dispatch runs it, F1 lists it, and docs/making-worlds.md's key tables are
// held to it by a test, so that each key is written in one place.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_queue.h"
#include "platform/keys.h"

namespace mason {

// A key, or a class of keys whose command tells them apart by the key string.
struct Key {
    enum Kind : uint8_t { none, character, letter, scan, cursorKeys, digits, printable, anyKey };
    Kind kind = none;
    uint8_t code = 0;  // the character, the letter in lower case (either case matches), or the scan code
};
constexpr Key character(char c) { return {Key::character, uint8_t(c)}; }
constexpr Key letter(char lowerCase) { return {Key::letter, uint8_t(lowerCase)}; }
constexpr Key scan(uint8_t code) { return {Key::scan, code}; }
constexpr Key functionKey(int n) { return scan(platform::keys::functionKeyScan(n)); }
inline constexpr Key cursorKeys{Key::cursorKeys};
inline constexpr Key digitKeys{Key::digits};
inline constexpr Key printableKeys{Key::printable};  // a character that types itself: blank to '~' and beyond 127
inline constexpr Key anyKey{Key::anyKey};            // last in a table: any key the entries before did not take
inline constexpr Key windowClosed = scan(platform::keys::closeRequestScan);

bool matches(Key k, const platform::KeyString& key);

// The keys of one command, told apart by their place (Home 0, End 1).
struct Keys {
    Key key[4];
    int indexOf(const platform::KeyString& key) const;  // -1: none of them
};

// The keys' names: short ones for the help screen's key column ("U ^Z"), full
// ones for the docs ("U, Ctrl+Z").
std::string keyNames(const Keys& keys, bool full);

// A cursor key's step: left (-1, 0), right (1, 0), up (0, -1), down (0, 1).
struct Step {
    int dx = 0, dy = 0;
};
Step cursorStep(const platform::KeyString& key);

// A key as its command gets it: the key string and its place among the entry's keys.
struct Pressed {
    const platform::KeyString& key;
    int index;
};

template <class Screen>
struct KeyCommand {
    Keys keys;
    void (*run)(Screen&, const Pressed&);
    std::string_view help;  // what the keys do, on F1 and in the docs
};

template <class Screen>
struct FoundKey {
    const KeyCommand<Screen>* command = nullptr;  // none: no entry takes the key
    int index = -1;
};

// The first entry whose keys hold `key`.
template <class Screen>
FoundKey<Screen> findKey(std::span<const KeyCommand<Screen>> table, const platform::KeyString& key) {
    for (const KeyCommand<Screen>& c : table)
        if (const int i = c.keys.indexOf(key); i >= 0) return {&c, i};
    return {};
}

// Runs the command of `key`; false when no entry takes it.
template <class Screen>
bool runKeyCommand(std::span<const KeyCommand<Screen>> table, Screen& screen, const platform::KeyString& key) {
    const FoundKey<Screen> found = findKey(table, key);
    if (found.command) found.command->run(screen, {key, found.index});
    return found.command;
}

// What the pointer does on a screen, as its help lists it.
struct PointerHelp {
    std::string_view name, fullName, help;  // "2nd click", "click (second button)"
};

// A screen's help, as F1 shows it and the docs list it.
struct ScreenHelp {
    struct Line {
        Keys keys;
        std::string_view help;
    };
    std::string_view name;  // "tile painter": the help's title, and the docs' "| tile painter key |" table
    std::vector<Line> keys;
    std::span<const PointerHelp> pointer;
};

template <class Screen>
ScreenHelp screenHelp(std::string_view name, std::span<const KeyCommand<Screen>> table,
                      std::span<const PointerHelp> pointer = {}) {
    ScreenHelp help{name, {}, pointer};
    for (const KeyCommand<Screen>& c : table) help.keys.push_back({c.keys, c.help});
    return help;
}

// A question's hint, "Y save+leave, N leave, Esc stay": each entry's first
// key (the window's closing is no key to name) and its help, appended to `out`
// without allocating.
void appendHint(platform::Text& out, const Keys& keys, std::string_view help);
template <class Screen>
void appendHints(platform::Text& out, std::span<const KeyCommand<Screen>> table) {
    for (const KeyCommand<Screen>& c : table) appendHint(out, c.keys, c.help);
}

inline constexpr int helpKeyWidth = 11;  // the keys' column on the help screen

// The help screen's rows: each line's short key names in the key column, its
// help wrapped beside them.
std::vector<std::string> helpRows(const ScreenHelp& help);

}  // namespace mason
