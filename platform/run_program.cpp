// Running a program: its failures become the error report, and every way of
// ending becomes a RunOutcome. An inner run keeps the outer program's machine
// state aside and gives the inner program a fresh one.
#include "platform/run_program.h"

#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>

#include "platform/file_writer.h"
#include "platform/working_folder.h"

namespace platform {

namespace {

RunOutcome outcomeOf(RunEnd::Kind kind, std::string message) {
    return {kind, std::move(message), kind == RunEnd::error ? 1 : 0, {}};
}

// The failure that stopped the program, or nothing when it ended by itself.
std::optional<MachineError> runToFailure(Machine& m, const std::function<void(Machine&)>& program, RunOutcome& ended) {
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
    RunOutcome outcome = outcomeOf(RunEnd::error, failure.message);
    outcome.detail = failure.detail;
    return outcome;
}

RunOutcome runToOutcome(Machine& m, const std::function<void(Machine&)>& program) {
    RunOutcome outcome = outcomeOf(RunEnd::normal, "");
    if (std::optional<MachineError> failure = runToFailure(m, program, outcome)) outcome = reportFailure(m, *failure);
    return outcome;
}

}  // namespace

RunOutcome runProgram(Machine& m, const std::function<void(Machine&)>& program) {
    finishInterruptedSaves("");  // before the program reads a file of its folder
    const RunOutcome outcome = runToOutcome(m, program);
    m.host.programEnded(m);
    return outcome;
}

// What an inner run replaces and gives back: the program's side of the
// machine. Machine time, the key queue and the host's state run on through.
struct OuterState {
    IndexedScreen screen;
    ColourTable colours;
    GraphicsState graphics;
    TextState text;
    std::array<Text, 10> functionKeys;
    uint32_t randomState;
    MemorySegment segment;
    std::string moduleName;
    bool closeRequestsTaken;
    bool pointerTaken;
    bool clipboardTaken;
    PadKeyTable padKeys;
};

RunOutcome runInside(Machine& m, const std::function<void(Machine&)>& program, const std::string& moduleName,
                     const std::string& folder) {
    m.discardAll();  // a channel left open by the outer program is no business of the inner one
    const WorkingFolder inFolder(folder);
    if (inFolder.error() != 0) {
        RunOutcome outcome = outcomeOf(RunEnd::error, msg::pathNotFound);
        outcome.detail = folder + ": " + std::strerror(inFolder.error());
        return outcome;
    }
    finishInterruptedSaves("");
    const Machine fresh(m.host, moduleName);
    auto outer = std::make_unique<OuterState>(
        OuterState{m.screen, m.colours, m.graphics, m.text, m.keyboard.functionKeys, m.randomState, m.segment,
                   m.moduleName, m.closeRequestsTaken, m.pointerTaken, m.clipboardTaken, m.padKeys});
    m.screen = fresh.screen;
    m.colours = fresh.colours;
    m.graphics = fresh.graphics;
    m.text = fresh.text;
    m.keyboard.functionKeys = fresh.keyboard.functionKeys;
    m.randomState = fresh.randomState;
    m.segment = fresh.segment;
    m.moduleName = moduleName;
    m.closeRequestsTaken = false;
    m.pointerTaken = false;
    m.clipboardTaken = false;
    m.padKeys = fresh.padKeys;
    m.pointer.clear();
    m.hostEnded = false;

    RunOutcome outcome = runToOutcome(m, program);
    const bool hostEnded = outcome.kind == RunEnd::closed || m.hostEnded;

    m.discardAll();
    m.screen = outer->screen;
    m.colours = outer->colours;
    m.graphics = outer->graphics;
    m.text = outer->text;
    m.keyboard.functionKeys = outer->functionKeys;
    m.randomState = outer->randomState;
    m.segment = outer->segment;
    m.moduleName = outer->moduleName;
    m.closeRequestsTaken = outer->closeRequestsTaken;
    m.pointerTaken = outer->pointerTaken;
    m.clipboardTaken = outer->clipboardTaken;
    m.padKeys = outer->padKeys;
    m.hostEnded = false;
    m.pictureChanged = true;
    if (hostEnded) throw RunEnd{RunEnd::closed};
    return outcome;
}

}  // namespace platform
