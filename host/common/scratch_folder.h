// Where the hosts of real runs let a program keep scratch files: the system's
// temporary folder, as the environment names it (TMPDIR) for this user.
#pragma once

#include <string>

namespace host {

// Empty when the system has none that exists.
std::string systemScratchFolder();

}  // namespace host
