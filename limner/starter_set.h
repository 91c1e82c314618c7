// A first set of the editor's tables, for when there are no files yet: blank
// Continual frames and the colours the screen starts with.
#pragma once

#include "limner/limner_state.h"

namespace limner {

// Every slot a Continual 12 × 12 block of colour 0 (its 6 spare bytes 0),
// every mode Continual, and each editable colour slot the default colour-table
// entry of its palette index.
void makeStarterSet(LimnerState& s);

}  // namespace limner
