// rove, the maze walk: its entry point and the module name of its reports.
#pragma once

#include "platform/machine.h"

namespace rove {

inline constexpr char moduleName[] = "ROVE    ";

// Builds the maze and walks it until Escape.
void runRove(platform::Machine& m);

}  // namespace rove
