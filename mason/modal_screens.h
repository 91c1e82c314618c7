// The editor's modal screens: each has its own key loop, and the map is drawn
// again when it closes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mason/mason_state.h"
#include "platform/machine.h"

namespace mason {

// The next key, with the colours cycling while the editor's cycling is on.
platform::KeyString waitKey(platform::Machine& m, MasonState& s);

// A title and lines, wrapped to the screen and shown a page at a time; a key
// turns the page, and the last page's key closes the list.
void showList(platform::Machine& m, MasonState& s, std::string_view title, const std::vector<std::string>& lines);

// Every key and what it does, until a key.
void showHelp(platform::Machine& m, MasonState& s);

// Escape with unsaved changes: Y saves and leaves, N leaves without saving,
// Escape stays. Returns whether to leave.
bool askToLeave(platform::Machine& m, MasonState& s);

}  // namespace mason
