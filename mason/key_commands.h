// The editor's key table: one entry per key, one small function per command.
#pragma once

#include <span>
#include <string_view>

#include "mason/mason_state.h"
#include "platform/machine.h"

namespace mason {

// Runs the command of `key`; any other key does nothing.
void runKey(platform::Machine& m, MasonState& s, const platform::KeyString& key);

// The keys as the help screen and docs/making-worlds.md list them.
struct KeyHelp {
    std::string_view keys, what;
};
inline constexpr int helpKeyWidth = 11;  // the keys' column on the help screen
extern const std::span<const KeyHelp> keyHelp;

}  // namespace mason
