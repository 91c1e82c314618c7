// Running a program: its failures become the error report, and every way of
// ending becomes a RunOutcome.
#include "platform/run_program.h"

#include <exception>
#include <new>
#include <optional>

namespace platform {

namespace {

RunOutcome outcomeOf(RunEnd::Kind kind, std::string message) {
    return {kind, std::move(message), kind == RunEnd::error ? 1 : 0};
}

// The failure that stopped the program, or nothing when it ended by itself.
std::optional<MachineError> runToFailure(Machine& m, void (*program)(Machine&), RunOutcome& ended) {
    try {
        program(m);
        m.endProgram();
    } catch (const RunEnd& end) {
        ended = outcomeOf(end.kind, end.kind == RunEnd::stop ? msg::stop : "");
    } catch (const MachineError& error) {
        return error;
    } catch (const std::bad_alloc&) {
        return MachineError{msg::outOfMemory, locationOf(SourcePlace::here()), {}};
    } catch (const std::exception& error) {
        return MachineError{msg::unprintableError, locationOf(SourcePlace::here()), error.what()};
    }
    return std::nullopt;
}

RunOutcome reportFailure(Machine& m, const MachineError& failure) {
    try {
        m.errorReport(failure);
    } catch (const RunEnd&) {
        // the report is over, also when the host ended it during the key wait
    } catch (const std::exception&) {
        // the report could not be completed (memory ran out in it); the run
        // still ends as the failure it was reporting
    }
    return outcomeOf(RunEnd::error, failure.message);
}

}  // namespace

RunOutcome runProgram(Machine& m, void (*program)(Machine&)) {
    RunOutcome outcome = outcomeOf(RunEnd::normal, "");
    if (std::optional<MachineError> failure = runToFailure(m, program, outcome)) outcome = reportFailure(m, *failure);
    m.host.programEnded(m);
    return outcome;
}

}  // namespace platform
