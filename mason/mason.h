// mason, the world editor: its entry point and the module name of its reports.
#pragma once

#include "platform/machine.h"

namespace mason {

inline constexpr char moduleName[] = "MASON   ";

// Opens the world source in the current directory (making one first when the
// folder holds none) and edits it until Escape.
void runMason(platform::Machine& m);

}  // namespace mason
