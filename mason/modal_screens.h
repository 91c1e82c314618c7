// The editor's modal screens: each has its own key loop, and the map is drawn
// again when it closes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mason/mason_state.h"
#include "mason/world_folder.h"
#include "platform/machine.h"

namespace mason {

// What a wait brings: a key, a pointer event, or both at one poll.
struct Input {
    platform::KeyString key;
    std::optional<platform::PointerEvent> pointer;
};

// The next key or pointer event, with the colours cycling while the editor's
// cycling is on.
Input waitInput(platform::Machine& m, MasonState& s);

// The next key, the colours cycling likewise. What the pointer did meanwhile
// is dropped: a screen that reads only keys must not leave clicks behind for
// the map.
platform::KeyString waitKey(platform::Machine& m, MasonState& s);

// A title and lines, wrapped to the screen and shown a page at a time; a key
// turns the page, and the last page's key (or Escape on any page) closes the list.
void showList(platform::Machine& m, MasonState& s, std::string_view title, const std::vector<std::string>& lines);

// A screen's keys and what they do, until a key.
struct ScreenHelp;
void showHelp(platform::Machine& m, MasonState& s, const ScreenHelp& help);

// Escape with unsaved changes: Y saves and leaves, N leaves without saving,
// Escape stays. Returns whether to leave.
bool askToLeave(platform::Machine& m, MasonState& s);

// F2: saves; when a source file changed on disk since this mason read or
// wrote it, the author says first whether to reload it, overwrite it or
// save nothing.
Saving saveAsking(platform::Machine& m, MasonState& s);

// F2 on the map and in the script editor: saveAsking, and the status line
// says what came of it.
void saveAndSay(platform::Machine& m, MasonState& s);

}  // namespace mason
