// What each script operation does, in an author's words: the operands by
// name and the effect. The codes, names and operand counts are the engine's
// own list (fief/world_format.h); the table in docs/making-worlds.md is
// printed from both by `fief-world ops`, so neither can drift from the other.
#pragma once

#include <string>
#include <string_view>

namespace fief_source {

struct OperationGuide {
    std::string_view operands;  // the operands' names, one word each (showText: its text)
    std::string_view effect;
    bool continuesTurn;  // else it ends the actor's turn
    bool closesBox;      // inside a dialogue box: closes it, else runs there
};

// The guide of the operation with this code; an empty effect for a code that
// is no operation.
const OperationGuide& operationGuide(int code);

// The Markdown table of every operation, in code order, one line each.
std::string operationTable();

}  // namespace fief_source
