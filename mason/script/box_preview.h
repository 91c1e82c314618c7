// The dialogue box a script line opens, shown as fief will draw it, so that
// an author sees how the texts fall without playing to that actor.
#pragma once

#include <string_view>

#include "mason/mason_state.h"
#include "platform/machine.h"

namespace mason {

// Whether `line` is a showText or askChoice line (a preview can start there).
bool previewable(std::string_view line);

// Shows the box fief opens at 0-based line `line` of the scripts text: the
// map as fief first shows it, and fief's own dialogue box run on a copy of
// the world from that operation to its first key wait (a full page, an
// askChoice, the operation that closes the box). A key closes it; the caller
// draws its screen again. When the line cannot open a box (it is no
// showText or askChoice or lies outside a script) or the text does not
// assemble (a refused line changes what the box would run), the status
// message says why and nothing is drawn. It assembles the text, so it
// allocates.
void previewBox(platform::Machine& m, MasonState& s, std::string_view text, int line);

}  // namespace mason
