// The end of a run: the quiet end, the stop report and the error report, shown
// at the text cursor on the picture and copied to standard error.
#include <cstdio>

#include "platform/machine.h"

namespace platform {

namespace {

constexpr char inModule[] = " in module ";
constexpr char atAddress[] = " at address ";
constexpr char hitAnyKey[] = "Hit any key to return to system";
constexpr int64_t reportPauseIterations = 200'000;

// Writes the report's lines on the picture (once the screen mode is set) and,
// always, as plain lines on standard error. The picture's text is in the
// program's current text colour: the colour its own texts are legible in.
struct ReportWriter {
    Machine& m;

    void write(const Text& text) {
        if (m.isModeSet()) m.printText(text, false);
        std::fputs(text.c_str(), stderr);
    }
    void endLine() {
        if (m.isModeSet()) m.printText({}, true);
        std::fputc('\n', stderr);
    }
    // Standard error only: what helps to find the cause (a file name, the system's reason).
    void writeDetail(const std::string& detail) {
        if (!detail.empty()) std::fprintf(stderr, "%s\n", detail.c_str());
    }
};

}  // namespace

void Machine::awaitReportKey() {
    // Keys typed before the prompt (the one that stopped the program, keys
    // typed ahead) do not answer it. One typed while the prompt is shown does,
    // also during the pause: emptied after the pause, the queue would drop a
    // key the host had already brought in for a prompt on the screen.
    keyboard.queue.clear();
    countLoop(reportPauseIterations);
    if (modeSet) {
        waitForKey();
        pollKey();
    } else {
        host.terminalKeyWait();
    }
}

// The report's steps; extraLineEnds is 1 for the stop report. A closed window
// or a used-up key script during the key wait cuts the report short, but the
// run still ends as this report's kind.
void Machine::report(const MachineError& error, int extraLineEnds, RunEnd::Kind kind) {
    ReportWriter out{*this};
    for (int i = 0; i < 1 + extraLineEnds; ++i) out.endLine();
    out.write(error.message + inModule + moduleName + atAddress + locationText(error.location));
    out.endLine();
    out.writeDetail(error.detail);
    // Output still open when the run failed is unfinished: it must not replace
    // the file it was to become.
    discardAll();
    out.endLine();
    out.write(hitAnyKey);
    try {
        awaitReportKey();
    } catch (const RunEnd& end) {
        hostEnded = end.kind == RunEnd::closed;
        std::fputc('\n', stderr);
        std::fflush(stderr);
        throw RunEnd{kind};
    }
    out.endLine();
    std::fflush(stderr);
    throw RunEnd{kind};
}

void Machine::endProgram() {
    closeAll();
    throw RunEnd{RunEnd::normal};
}

void Machine::endProgramFailed() {
    closeAll();
    throw RunEnd{RunEnd::error};
}

void Machine::stopProgram(SourcePlace where) {
    report(MachineError{msg::stop, locationOf(where), {}}, 1, RunEnd::stop);
}

void Machine::errorReport(const MachineError& error) { report(error, 0, RunEnd::error); }

}  // namespace platform
