// What a folder without a world gets: a copy of the demo world's source, or an
// empty world (the ring of walls, a floor, one actor who says hello and asks a
// question, with the demo's tiles, palette and items), and the small screen
// that asks which.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "fief/source/world_source.h"
#include "mason/screen_keys.h"
#include "platform/machine.h"

namespace mason {

struct EmbeddedFile {
    std::string_view name;
    std::span<const uint8_t> bytes;
};

// Built into the program: the demo world's source, and the empty world's own
// files (its map.txt and scripts.txt).
extern const std::span<const EmbeddedFile> demoSource;
extern const std::span<const EmbeddedFile> emptyWorldSource;

enum class NewWorld { empty, demo };

fief_source::SourceFiles newWorldSource(NewWorld kind);

// Asks which world a folder without one begins as: E or D, the cursor keys
// and Enter, or a click on a choice. None when Escape (or the window's
// closing) leaves without making either. The screen mode is set first.
std::optional<NewWorld> askNewWorld(platform::Machine& m);

// The question's keys, as the docs list them.
ScreenHelp newWorldHelp();

}  // namespace mason
