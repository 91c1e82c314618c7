// limner, the sprite-frame and palette editor: its entry point and the module
// name of its reports.
#pragma once

#include "limner/limner_state.h"
#include "platform/machine.h"

namespace limner {

inline constexpr char moduleName[] = "LIMNER  ";

// Loads the three files and edits until Escape.
void runLimner(platform::Machine& m);

// The start-up up to the first page: screen mode, text window and F1, the
// files, the headings, the zoom grid with its cursor and the frame boxes.
void startLimner(platform::Machine& m, LimnerState& s);

}  // namespace limner
