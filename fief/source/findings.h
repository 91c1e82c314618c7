// What reading and checking a world tell its author: errors, which keep a
// world from being built, and warnings, which do not. Both come out in one
// style, "PLACE: error: SUBJECT: MESSAGE", from every subcommand.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fief/source/source_text.h"

namespace fief_source {

// A map cell, x −1 … 32 and y −1 … 20 (the ring included).
struct CellPoint {
    int x = 0, y = 0;
    bool operator==(const CellPoint&) const = default;
};

struct Finding {
    bool error = false;
    std::string place;    // "map.txt:7", "map.txt" or "WORLD.000"
    std::string subject;  // "cell (3, 4)", "script 2, position 9", … or empty
    std::string message;
    // The cell a finding about a cell's values is about, for an editor to go
    // to: for a legend line's, the first playfield cell drawn with it (a ring
    // cell when only the ring is).
    std::optional<CellPoint> cell = std::nullopt;
};

std::string formatFinding(const Finding& f);

// The file a finding is placed in: its place without the line.
inline std::string_view fileOf(const Finding& f) { return std::string_view(f.place).substr(0, f.place.find(':')); }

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
