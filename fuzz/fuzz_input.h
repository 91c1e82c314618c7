// What every fuzz target shares: a private working directory and a machine
// whose input file holds the fuzzer's bytes.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "support/test_host.h"

namespace fuzzing {

// Run from a fresh directory, so the targets' files never meet anything else.
inline void enterWorkingDirectory() {
    static char directory[] = "/tmp/suite_fuzz.XXXXXX";
    if (mkdtemp(directory) == nullptr || chdir(directory) != 0) abort();
}

inline void writeInput(const std::string& name, const uint8_t* data, size_t size) {
    std::ofstream(name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

struct FuzzMachine {
    testing_support::TestHost host;
    platform::Machine m{host, "FUZZ    "};
};

}  // namespace fuzzing
