// Playing a world under the headless host: in a play folder of its own for
// a recorded play, in the world's own folder for its first picture.
#include "tools/world_play.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "fief/fief_state.h"
#include "fief/source/play_folder.h"
#include "fief/source/world_dirs.h"
#include "host/common/picture.h"
#include "host/headless/headless_host.h"
#include "host/headless/snapshot.h"
#include "platform/error.h"
#include "platform/png_image.h"

namespace world_play {

namespace {

namespace fs = std::filesystem;

// Polls allowed after the script, for the frames that carry the player onto
// the exit after its last key.
constexpr int idleAfterScript = 1000;

constexpr char renderModule[] = "FIEFWRLD";

// A normal end covers two cases, told apart by exitRequested in the game state. A closed run
// counts as keys used up, by way of the break.
PlayEnd endOf(const platform::RunOutcome& outcome, const fief::FiefState& s) {
    switch (outcome.kind) {
        case platform::RunEnd::normal: return s.exitRequested ? PlayEnd::exit : PlayEnd::gameover;
        case platform::RunEnd::stop: return PlayEnd::stop;
        case platform::RunEnd::error: return PlayEnd::error;
        case platform::RunEnd::closed: break;
    }
    return PlayEnd::keysUsedUp;
}

}  // namespace

PlayResult playWorld(const fief_source::WorldFiles& world, host::KeyScript script, const fs::path& out,
                     const std::string& finalName) {
    // The host and the final snapshot both use this absolute path, so it holds even if the working
    // directory changes.
    const fs::path outDir = fs::absolute(out);
    std::error_code error;
    fs::create_directories(outDir, error);
    if (error || !fs::is_directory(outDir)) throw std::runtime_error(out.string() + ": cannot make the folder");

    // The settings are the clock, the idle polls and the snapshot folder. A clock of zero gives
    // each play the same starting time.
    host::HeadlessHost host(std::move(script), {0, idleAfterScript, outDir});
    platform::Machine m(host, fief::moduleName);
    // A folder that could not be set up is told by an empty path, with the reason in why(). The
    // object stays in scope until the play and its snapshot are done.
    const fief_source::PlayFolder folder(m, world);
    if (folder.path().empty()) throw std::runtime_error("cannot play the world: " + folder.why());
    fief::FiefState s;
    const platform::RunOutcome outcome = fief_source::playWhole(m, s, folder.path());
    // A host failure is thrown before the outcome is looked at, so a play that was not fully
    // recorded never yields a result.
    if (host.failure()) throw std::runtime_error(*host.failure());
    host::writeSnapshot(m, outDir, finalName);
    const PlayEnd end = endOf(outcome, s);
    const std::string detail = outcome.detail.empty() ? "" : " (" + outcome.detail + ")";
    // The message is filled only for an error end: message "A" with detail "B" gives "A (B)".
    return {end, end == PlayEnd::error ? outcome.message + detail : "", host.frames()};
}

// No keys are supplied and playWhole is not called; the picture is whatever startIn leaves on the
// machine's screen.
fief_source::Bytes renderWorld(const fs::path& dir, int scale) {
    host::HeadlessHost host(host::KeyScript{}, host::HeadlessSettings{});
    platform::Machine m(host, renderModule);
    fief::FiefState s;
    try {
        fief_source::startIn(m, s, dir.string());
    } catch (const platform::MachineError& e) {
        throw std::runtime_error(dir.string() + ": fief refuses the world: " + e.message +
                                 (e.detail.empty() ? "" : " (" + e.detail + ")"));
    }
    // One value for each screen pixel; the enlargement happens only in the encoder, so scale 3
    // gives 960 x 600 from the same buffer.
    std::vector<uint32_t> rgb(platform::screenWidth * platform::screenHeight);
    host::pictureToRgb(m, rgb.data());
    try {
        return platform::encodeRgbPng(platform::screenWidth, platform::screenHeight, rgb, scale);
    } catch (const platform::PngError& error) {
        throw std::runtime_error(std::string("cannot encode the PNG: ") + error.what());
    }
}

// expectedEnd compares against these names, so changing one also changes what it accepts.
std::string_view endName(PlayEnd end) {
    switch (end) {
        case PlayEnd::exit: return "exit";
        case PlayEnd::gameover: return "gameover";
        case PlayEnd::stop: return "stop";
        case PlayEnd::error: return "error";
        case PlayEnd::keysUsedUp: break;
    }
    return "keys used up";
}

// The match is exact, and "error" and "keys used up" give nullopt although endName returns them.
std::optional<PlayEnd> expectedEnd(std::string_view name) {
    for (PlayEnd end : {PlayEnd::exit, PlayEnd::gameover, PlayEnd::stop})
        if (endName(end) == name) return end;
    return std::nullopt;
}

}  // namespace world_play
