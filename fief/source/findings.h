// What reading and checking a world tell its author: errors, which keep a
// world from being built, and warnings, which do not. Both come out in one
// style, "PLACE: error: SUBJECT: MESSAGE", from every subcommand.
#pragma once

#include <string>
#include <vector>

#include "fief/source/source_text.h"

namespace fief_source {

struct Finding {
    bool error = false;
    std::string place;    // "map.txt:7", "map.txt" or "WORLD.000"
    std::string subject;  // "cell (3, 4)", "script 2, position 9", … or empty
    std::string message;
};

std::string formatFinding(const Finding& f);

// The errors of one source file, gathered while it is read: a reader hands
// each line to line(), which records the line's fault, so the reading goes on
// at the next line and one run lists every fault. A file that keeps failing
// is given up at its next fault after maxErrors, with a note saying so.
class FileErrors {
public:
    static constexpr int maxErrors = 100;

    FileErrors(std::string file, std::vector<Finding>& out) : file_(std::move(file)), out_(out) {}

    template <class Read>
    void line(Read&& read) {
        try {
            read();
        } catch (const SourceError& e) {
            add(e);
        }
    }
    void add(const SourceError& e);
    bool full() const { return count_ > maxErrors; }
    int count() const { return count_; }
    const std::string& file() const { return file_; }

private:
    std::string file_;
    std::vector<Finding>& out_;
    int count_ = 0;
};

}  // namespace fief_source
