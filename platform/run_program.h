// A program's entry point on the machine: running it, reporting its failure,
// and turning the way it ended into the process's exit status; and running one
// program inside another, which learns how the inner one ended.
#pragma once

#include <functional>
#include <string>

#include "platform/machine.h"

namespace platform {

struct RunOutcome {
    RunEnd::Kind kind;
    std::string message;  // the reported message ("STOP" for a stop), empty otherwise
    int status;           // 1 after an error report, else 0
    std::string detail;   // after an error: what standard error was told besides (the file, the cell)
};

// Runs `program` to its end; a program that returns ends as endProgram does.
// The host's programEnded is called last, whatever the end.
RunOutcome runProgram(Machine& m, const std::function<void(Machine&)>& program);

// Runs `program` inside the program running on m, as `./run` would start it:
// on the machine as it is at the start of a run (but with the screen mode
// kept, so the display stays open), with `folder` as its current directory
// and `moduleName` in its reports. Every way the inner program ends, its
// reports included, comes back as the outcome, and the outer program's
// machine (picture, colour table, text and graphics state, function keys,
// random state, pad keys, current directory) is as it left it. Only the end of the
// whole run passes through: when the host ends the run (a closed window, a
// used-up key script) during the inner program, RunEnd{closed} is thrown on
// to the outer one, after its machine is restored.
RunOutcome runInside(Machine& m, const std::function<void(Machine&)>& program, const std::string& moduleName,
                     const std::string& folder);

}  // namespace platform
