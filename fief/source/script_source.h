// scripts.txt: the actor scripts as assembly, one operation a line, with the
// ScriptOp names as mnemonics.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "fief/source/findings.h"
#include "fief/source/source_map.h"
#include "fief/source/world_model.h"

namespace fief_source {

inline constexpr char scriptSourceName[] = "scripts.txt";

// The words of the language, for the assembler and for an editor that
// colours them.
inline constexpr std::string_view defineWord = "define", scriptWord = "script", byteWord = "byte";
// Whether a word can be a name made with define: a letter or "_", then
// letters, digits and "_".
bool isScriptName(std::string_view word);
// The operation a mnemonic names.
std::optional<int> operationCode(std::string_view mnemonic);
// The names every script knows: bump, hit and the cell kinds.
std::optional<int> builtInName(std::string_view word);

// Scripts without a "script N" section are empty. Each faulty line is an error
// in `errors`; a script that grows past 32767 bytes is read no further.
void parseScripts(std::string_view text, std::array<Bytes, fief::scriptCount>& scripts, SourceMap* where,
                  FileErrors& errors);

// Every byte is written as an operation where its operands are all there,
// else with "byte"; the result assembles back to the same bytes.
std::string emitScripts(const std::array<Bytes, fief::scriptCount>& scripts);

}  // namespace fief_source
