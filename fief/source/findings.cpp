/*
 * Formats a finding as one line of text and collects the errors of a source file up to a limit.
 */
#include "fief/source/findings.h"

namespace fief_source {

std::string formatFinding(const Finding& f) {
    return f.place + (f.error ? ": error: " : ": warning: ") + (f.subject.empty() ? "" : f.subject + ": ") + f.message;
}

void FileErrors::add(const SourceError& e) {
    if (full()) return;
    // Errors 1 to 100 are kept; the 101st becomes the note and makes full() true.
    if (count_++ == maxErrors)
        out_.push_back(
            {true, file_, "", "more than " + std::to_string(maxErrors) + " errors; the rest of the file is not read"});
    else
        out_.push_back({true, e.line > 0 ? e.file + ":" + std::to_string(e.line) : e.file, "", e.message});
}

}  // namespace fief_source
