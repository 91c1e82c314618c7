// Colours 224 … 255 cycling in four groups of eight, and the fade in from black,
// all written through the colour ports.
#pragma once

#include <cstdint>

#include "fief/fief_state.h"
#include "platform/machine.h"

namespace fief {

// The game's own colour: its texts, and the frames of the pause screen and
// the dialogue box.
inline constexpr int gameColour = 223;

void cyclePalette(platform::Machine& m, FiefState& s);
void cyclePaletteAndWait(platform::Machine& m, FiefState& s);  // then 7001 counting steps
void fadeIn(platform::Machine& m, FiefState& s);

// The modal screens' key wait: the key string is polled, with one
// cyclePaletteAndWait after every empty poll, until a key comes.
platform::KeyString waitForKeyCycling(platform::Machine& m, FiefState& s);

}  // namespace fief
