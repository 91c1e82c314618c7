/*
 * Answers a command line of exactly one argument, --help or --version, and leaves any other to the
 * caller.
 */
#include "host/common/standard_options.h"

#include <cstdio>
#include <string>

namespace host {

std::string_view suiteVersion() { return SUITE_VERSION; }

std::optional<int> answerStandardOption(int argc, char** argv, std::string_view name, std::string_view usage) {
    if (argc != 2) return std::nullopt;
    const std::string_view option = argv[1];
    std::string out;
    if (option == "--help")
        out = usage;
    else if (option == "--version")
        out.append(name).append(" ").append(suiteVersion()).append("\n");
    else
        return std::nullopt;
    std::fwrite(out.data(), 1, out.size(), stdout);
    // Buffered text may fail only here, as on a full disk.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace host
