// A world played headless: its regression test, where fief plays it from a
// key script and the play is told by how the world ended and after how many
// frames, and the picture fief first shows of it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "fief/source/world_binary.h"
#include "host/common/key_script.h"

namespace world_play {

// How a play ended: at the world's exit, through the game-over screen, at the
// stop report (Escape), at an error report, or still playing when the keys
// (and the idle polls after them) were used up.
enum class PlayEnd { exit, gameover, stop, error, keysUsedUp };

struct PlayResult {
    PlayEnd end;
    std::string message;  // after an error report: its message and detail
    int64_t frames;       // frames of the frame loop played
};

// Plays `world` in a scratch folder of its own (the world's folder is never
// touched); the script's shots and FINAL.png/.raw, the last picture, go to `out`.
// Throws std::runtime_error when the folder cannot be made or a picture written.
PlayResult playWorld(const fief_source::WorldFiles& world, host::KeyScript script, const std::filesystem::path& out,
                     const std::string& finalName);

// Loads the world in `dir` the way fief does (so a world fief refuses is
// refused here with its message) and returns a PNG of its first picture, 320
// × 200 pixels, each enlarged to scale × scale. Throws std::runtime_error.
fief_source::Bytes renderWorld(const std::filesystem::path& dir, int scale);

// "exit", "gameover", "stop", "error", "keys used up"
std::string_view endName(PlayEnd end);
// The ends a play may be expected to reach: exit, gameover, stop.
std::optional<PlayEnd> expectedEnd(std::string_view name);

}  // namespace world_play
