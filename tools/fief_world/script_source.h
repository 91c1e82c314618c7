// scripts.txt: the actor scripts as assembly, one operation a line, with the
// ScriptOp names as mnemonics.
#pragma once

#include <array>
#include <string>

#include "tools/fief_world/source_map.h"
#include "tools/fief_world/world_model.h"

namespace fief_world {

inline constexpr char scriptSourceName[] = "scripts.txt";

// Scripts without a "script N" section are empty. Throws SourceError.
void parseScripts(std::string_view text, std::array<Bytes, fief::scriptCount>& scripts, SourceMap* where);

// Every byte is written as an operation where its operands are all there,
// else with "byte"; the result assembles back to the same bytes.
std::string emitScripts(const std::array<Bytes, fief::scriptCount>& scripts);

}  // namespace fief_world
