// A program's entry point on the machine: running it, reporting its failure,
// and turning the way it ended into the process's exit status.
#pragma once

#include <string>

#include "platform/machine.h"

namespace platform {

struct RunOutcome {
    RunEnd::Kind kind;
    std::string message;  // the reported message ("STOP" for a stop), empty otherwise
    int status;           // 1 after an error report, else 0
};

// Runs `program` to its end; a program that returns ends as endProgram does.
// The host's programEnded is called last, whatever the end.
RunOutcome runProgram(Machine& m, void (*program)(Machine&));

}  // namespace platform
