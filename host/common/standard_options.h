// --help and --version, answered alike by every program and tool of the suite.
#pragma once

#include <optional>
#include <string_view>

namespace host {

// The suite's version, set in one place: the build's project version.
std::string_view suiteVersion();

// When the command line is NAME --help or NAME --version, prints the usage
// text or "NAME VERSION" on standard output and gives the status to exit
// with (0); else nothing, and the caller reads its arguments.
std::optional<int> answerStandardOption(int argc, char** argv, std::string_view name, std::string_view usage);

}  // namespace host
