// The game pad's buttons as the machine knows them, and the key each gives:
// a program declares its own table (Machine::declarePadKeys), and a program
// that declares none gets the cursor keys for the directions and Enter for
// Start, the keys every menu answers.
#pragma once

#include <array>

#include "platform/key_queue.h"
#include "platform/keys.h"

namespace platform {

enum class PadButton { up, down, left, right, top, bottom, leftFace, rightFace, start, back };
inline constexpr int padButtons = 10;

// The key string of each button, in PadButton's order; "" for none.
using PadKeyTable = std::array<KeyString, padButtons>;

inline PadKeyTable defaultPadKeys() {
    PadKeyTable table;
    table[int(PadButton::up)] = keys::extendedKey(keys::cursorUp);
    table[int(PadButton::down)] = keys::extendedKey(keys::cursorDown);
    table[int(PadButton::left)] = keys::extendedKey(keys::cursorLeft);
    table[int(PadButton::right)] = keys::extendedKey(keys::cursorRight);
    table[int(PadButton::start)] = keys::characterKey(keys::enter);
    return table;
}

}  // namespace platform
