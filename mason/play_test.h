// Play-testing: fief on the world as it stands in the editor, in the same
// window, and the editor back as it was however the game ended.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "fief/source/world_model.h"
#include "mason/mason_state.h"
#include "platform/machine.h"
#include "platform/run_program.h"

namespace mason {

// The five world files are built in a private temporary folder (never in the
// world's own) and fief runs there as `./run fief` would start it; with
// `atCursor` the player is set down at the cursor before the first frame, as
// a portal would put it there. How the game ended is shown in the status bar.
void playTest(platform::Machine& m, MasonState& s, bool atCursor);

// The five files of `world` in a private folder inside the host's scratch
// folder (removed again afterwards), and `program` run there inside mason:
// how it ended, or nothing and why when the files could not be written.
std::optional<platform::RunOutcome> playInScratch(platform::Machine& m, const fief_source::WorldModel& world,
                                                  const std::function<void(platform::Machine&)>& program,
                                                  std::string& why);

}  // namespace mason
