// scripts.txt: the actor scripts as assembly, one operation a line, with the
// ScriptOp names as mnemonics.
#pragma once

#include <array>
#include <string>

#include "fief/source/findings.h"
#include "fief/source/source_map.h"
#include "fief/source/world_model.h"

namespace fief_source {

inline constexpr char scriptSourceName[] = "scripts.txt";

// Scripts without a "script N" section are empty. Each faulty line is an error
// in `errors`; a script that grows past 32767 bytes is read no further.
void parseScripts(std::string_view text, std::array<Bytes, fief::scriptCount>& scripts, SourceMap* where,
                  FileErrors& errors);

// Every byte is written as an operation where its operands are all there,
// else with "byte"; the result assembles back to the same bytes.
std::string emitScripts(const std::array<Bytes, fief::scriptCount>& scripts);

}  // namespace fief_source
