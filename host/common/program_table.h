// The programs a host starts by name (the headless runner, the web page): one
// entry for each program in the build, generated from programs.txt; and the
// line both hosts end a run with, telling how it ended.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/machine.h"
#include "platform/run_program.h"

namespace host {

struct Program {
    std::string_view name;
    const char* moduleName;
    void (*run)(platform::Machine&);
};

extern const std::span<const Program> programs;

// The program of that name, or null.
const Program* findProgram(std::string_view name);

// The names of all programs, as "fief | limner | rove".
std::string programNames();

// How a run ended, as the last line of the runner and of the page.
inline constexpr std::string_view endNormal = "end: normal";
inline constexpr std::string_view endStop = "end: stop";
inline constexpr std::string_view endError = "end: error ";  // followed by the report's message
inline constexpr std::string_view endKeysUsedUp = "end: keys used up";

std::string endLine(const platform::RunOutcome& outcome);

}  // namespace host
