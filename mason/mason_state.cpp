#include "mason/mason_state.h"

namespace mason {

// The script editor's tables are laid out with the rest, at start-up.
MasonState::MasonState() : scriptEditor(makeScriptEditor(scriptText)), numbering(std::make_unique<fief::FiefState>()) {}
MasonState::~MasonState() = default;

}  // namespace mason
