// The key codes of the PC keyboard that the programs, the hosts and the tests
// speak of: one-character keys and the two-byte keys (byte 0, then a scan code).
#pragma once

#include <cstdint>

#include "platform/text_value.h"

namespace platform::keys {

// One-character keys.
inline constexpr char backspace = 8;
inline constexpr char tab = 9;
inline constexpr char enter = 13;
inline constexpr char escape = 27;

// The character of Ctrl with a letter, as the keyboard gives it: the letter's
// low five bits, so Ctrl+A (or Ctrl+a) is 1 and Ctrl+Z is 26.
constexpr char ctrl(char letter) { return char(letter & 0x1F); }

// Scan codes of the keys that have no character.
enum ScanCode : uint8_t {
    home = 71,
    cursorUp = 72,
    pageUp = 73,
    cursorLeft = 75,
    cursorRight = 77,
    end = 79,
    cursorDown = 80,
    pageDown = 81,
    del = 83,  // Delete
};

// Not a key of the keyboard: what a host queues when the window is closed, for
// a program that takes close requests (Machine::takeCloseRequests).
inline constexpr uint8_t closeRequestScan = 0xFF;

// Function key n (1..10): F1 is scan code 59, F10 is 68.
constexpr uint8_t functionKeyScan(int n) { return uint8_t(58 + n); }

// The key string of a two-byte key: byte 0, then the scan code.
inline Text extendedKey(uint8_t scan) { return Text{'\0', char(scan)}; }

// The scan code of a two-byte key string, or -1 for any other key string.
inline int scanCodeOf(const Text& key) { return key.size() == 2 && key[0] == '\0' ? int(uint8_t(key[1])) : -1; }

// The key string of a one-character key.
inline Text characterKey(char c) { return Text(1, c); }

}  // namespace platform::keys
