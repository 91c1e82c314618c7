#include "mason/mason_state.h"

#include "mason/script/script_editor.h"

namespace mason {

// The script editor's tables are laid out with the rest, at start-up.
MasonState::MasonState()
    : scriptEditor(std::make_unique<ScriptEditor>()), numbering(std::make_unique<fief::FiefState>()) {}
MasonState::~MasonState() = default;

}  // namespace mason
