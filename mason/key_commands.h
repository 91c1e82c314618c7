// The map screen's key table: one entry per command, one small function each.
#pragma once

#include "mason/mason_state.h"
#include "mason/screen_keys.h"
#include "platform/machine.h"

namespace mason {

// Runs the command of `key`; any other key does nothing.
void runKey(platform::Machine& m, MasonState& s, const platform::KeyString& key);

// The map's keys and pointer, as F1 shows them.
ScreenHelp mapHelp();

}  // namespace mason
