// Playing a world in a scratch folder under the headless host.
#include "tools/world_play.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "fief/fief.h"
#include "fief/fief_state.h"
#include "fief/source/world_dirs.h"
#include "host/headless/headless_host.h"
#include "host/headless/snapshot.h"
#include "platform/run_program.h"

namespace world_play {

namespace {

namespace fs = std::filesystem;

// Polls allowed after the script, for the frames that carry the player onto
// the exit after its last key.
constexpr int idleAfterScript = 1000;

// A folder of its own for the run, made and entered, left and removed again.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "fief-world-play-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a scratch folder: " + std::string(std::strerror(errno)));
        path_ = pattern;
        std::error_code error;
        previous_ = fs::current_path(error);
        if (error || ::chdir(path_.c_str()) != 0) {
            fs::remove_all(path_, error);
            throw std::runtime_error("cannot enter the scratch folder " + path_.string());
        }
    }
    ~ScratchFolder() {
        if (::chdir(previous_.c_str()) != 0) std::perror("fief-world: cannot return to the first directory");
        std::error_code error;
        fs::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_, previous_;
};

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
    const fs::path outDir = fs::absolute(out);
    std::error_code error;
    fs::create_directories(outDir, error);
    if (error || !fs::is_directory(outDir)) throw std::runtime_error(out.string() + ": cannot make the folder");
    ScratchFolder scratch;
    fief_source::writeWorldFiles(scratch.path(), world);

    host::HeadlessHost host(std::move(script), {0, idleAfterScript, outDir});
    platform::Machine m(host, fief::moduleName);
    fief::FiefState s;
    const platform::RunOutcome outcome =
        platform::runProgram(m, [&s](platform::Machine& machine) { fief::runFiefOn(machine, s); });
    if (host.failure()) throw std::runtime_error(*host.failure());
    host::writeSnapshot(m, outDir, finalName);
    const PlayEnd end = endOf(outcome, s);
    const std::string detail = outcome.detail.empty() ? "" : " (" + outcome.detail + ")";
    return {end, end == PlayEnd::error ? outcome.message + detail : "", host.frames()};
}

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

std::optional<PlayEnd> expectedEnd(std::string_view name) {
    for (PlayEnd end : {PlayEnd::exit, PlayEnd::gameover, PlayEnd::stop})
        if (endName(end) == name) return end;
    return std::nullopt;
}

}  // namespace world_play
