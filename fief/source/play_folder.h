// Playing fief in a folder: a world built into a private folder of the
// host's scratch folder (never the world's own), fief run there as `./run
// fief` starts it, and the folder removed afterwards. mason's play-test,
// fief-world's recorded plays and its picture of a world all play this way.
#pragma once

#include <optional>
#include <string>

#include "fief/fief.h"
#include "fief/fief_state.h"
#include "fief/source/world_binary.h"
#include "platform/machine.h"
#include "platform/run_program.h"

namespace fief_source {

// A folder of its own in the scratch folder the host gives, holding the
// world's five files (saved as every file is, through the one writer),
// removed with everything in it when the object goes.
class PlayFolder {
public:
    PlayFolder(platform::Machine& m, const WorldFiles& world);
    ~PlayFolder();
    PlayFolder(const PlayFolder&) = delete;
    PlayFolder& operator=(const PlayFolder&) = delete;

    // Empty when the folder could not be made or a file not written, and
    // then why() says so: "no temporary folder", "no temporary folder in
    // DIR", "cannot write the temporary NAME".
    const std::string& path() const { return path_; }
    const std::string& why() const { return why_; }

private:
    std::string path_, why_;
};

// fief on the world in `folder`, inside the program running on m
// (platform::runInside), on tables the caller keeps, which tell how the play
// ended; the player set down at `at` when one is given.
platform::RunOutcome playInside(platform::Machine& m, fief::FiefState& s, const std::string& folder,
                                std::optional<fief::SetDown> at = std::nullopt);

// fief on the world in `folder` as the whole run of m (platform::runProgram),
// on tables the caller keeps, which tell how the play ended. Throws FileError
// when the folder cannot be entered.
platform::RunOutcome playWhole(platform::Machine& m, fief::FiefState& s, const std::string& folder);

// fief's start-up alone on the world in `folder`: load, place, register, draw
// and fade in, its first picture left on m. Throws FileError when the folder
// cannot be entered, and fief's MachineError when fief refuses the world.
void startIn(platform::Machine& m, fief::FiefState& s, const std::string& folder);

}  // namespace fief_source
