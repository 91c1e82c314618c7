// The programs the headless runner can start: one entry for each program in
// the build, generated from programs.txt.
#pragma once

#include <span>
#include <string_view>

#include "platform/machine.h"

namespace runner {

struct Program {
    std::string_view name;
    const char* moduleName;
    void (*run)(platform::Machine&);
};

extern const std::span<const Program> programs;

}  // namespace runner
