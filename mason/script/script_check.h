// The assembler run on the scripts text being edited, beside the editor's
// other sources, and the check's findings about it: what the script editor
// marks and shows on its status line as the author types.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fief/source/findings.h"
#include "fief/source/source_map.h"
#include "fief/source/world_model.h"
#include "mason/mason_state.h"

namespace mason {

struct ScriptCheck {
    ScriptCheck();

    // per line of the text (0-based): true where the assembler refused the
    // line, or where check finds an error that keeps the world from being built
    std::vector<bool> refused;
    bool assembles = true;    // the assembler refused no line
    int firstErrorLine = -1;  // -1: the text assembles and check finds no error in it
    std::string firstError;   // its message as check prints it, without the place
    int errorCount = 0;
    int warningCount = 0;  // `fief-world check` warnings about the script being edited
    int firstWarningLine = -1;
    std::string firstWarning;

    // The tables of a run, kept from one run to the next so that a run reuses
    // their room: the world with the text's scripts, where its bytes came
    // from, and the findings.
    std::unique_ptr<fief_source::WorldModel> world;
    std::unique_ptr<fief_source::SourceMap> where;
    std::vector<fief_source::Finding> findings;
};

// Assembles `text` as scripts.txt beside the editor's world (its map, tiles
// and items as they stand, saved or not), and gives check's warnings for
// script `script` (-1: none). As check does, it gives no warnings while the
// text has errors: they would judge what the reading made of a broken line.
// The assembler and the check build their messages and tables as they go, so
// a run allocates (about as much as the text's size); the editor runs it once
// for each change of the text.
void checkScriptText(std::string_view text, const MasonState& s, int script, ScriptCheck& out);

// The 0-based line of the `script N` header for script n, -1 when there is none.
int scriptHeaderLine(std::string_view text, int n);

// The script whose section holds `line` (0-based), -1 before the first header
// and after a header that names no script.
int scriptOfLine(std::string_view text, int line);

}  // namespace mason
