#include "mason/mason_state.h"

#include "mason/script_editor.h"

namespace mason {

// The script editor's tables are laid out with the rest, at start-up.
MasonState::MasonState() : scriptEditor(std::make_unique<ScriptEditor>()) {}
MasonState::~MasonState() = default;

}  // namespace mason
