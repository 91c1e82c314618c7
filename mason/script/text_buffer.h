// A text being edited, kept byte for byte as written: its line ends ("\n" or
// "\r\n", each kept as it is), its last line with or without one, every blank.
// The text, its line table, the undo log and the clipboard have capacities
// fixed when the buffer is made, so that editing never allocates: an edit
// that would make the text longer than its capacity is refused, never cut
// short, and a full undo log drops its oldest steps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace mason {

struct TextPlace {
    int line = 0, column = 0;  // from 0; the column counts bytes
    bool operator==(const TextPlace&) const = default;
};

enum class Edit : uint8_t {
    done,
    nothing,  // nothing to do: no block, nothing copied, nothing to undo
    full,     // refused: the text would grow past its capacity
};

enum class Found : uint8_t { found, wrapped, none };

class TextBuffer {
public:
    static constexpr size_t defaultCapacity = 256 * 1024;

    // The text's capacity in bytes; the undo log holds twice as much (so that
    // any one edit fits) and the clipboard as much.
    explicit TextBuffer(size_t capacity = defaultCapacity, size_t undoSteps = 4096);

    // The whole text replaced by `text`, the cursor at its start, the history
    // and the block dropped; false (and nothing changed) when it is longer
    // than the capacity.
    bool open(std::string_view text);

    std::string_view text() const { return {bytes_.data(), size_}; }
    size_t capacity() const { return bytes_.size(); }
    int lineCount() const { return lines_; }
    std::string_view line(int n) const;  // without its line end
    // Changes whenever the text does (edits, undo, redo, open).
    uint32_t version() const { return version_; }

    // --- the cursor
    size_t cursor() const { return cursor_; }
    TextPlace place() const { return placeOf(cursor_); }
    // The cursor to a line and column, each clamped into the text.
    void moveTo(TextPlace p);
    void left();
    void right();
    void up();
    void down();
    void home();
    void end();
    void pageUp(int rows);
    void pageDown(int rows);

    // --- the block: from the mark to the cursor, following the cursor
    void mark();  // at the cursor
    void unmark() { marked_ = false; }
    bool marked() const { return marked_; }
    bool hasBlock() const { return marked_ && anchor_ != cursor_; }
    size_t blockBegin() const { return marked_ && anchor_ < cursor_ ? anchor_ : cursor_; }
    size_t blockEnd() const { return marked_ && anchor_ > cursor_ ? anchor_ : cursor_; }
    std::string_view clipboard() const { return {clip_.data(), clipSize_}; }

    // --- edits; each replaces the block when one is marked
    Edit type(std::string_view typed);  // typing: a run of it is one undo step
    Edit enter();                       // a line end like the line's own, and its indentation
    Edit backspace();                   // at a line's start, joins it to the line before
    Edit del();                         // at a line's end, joins the next line to it
    Edit copy();
    Edit cut();
    Edit paste();
    Edit paste(std::string_view text);  // text from elsewhere, as paste puts the clipboard's
    Edit undo();
    Edit redo();
    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < stepCount_; }

    // The next place after the cursor where `needle` stands, from the text's
    // start again when there is none before its end; the match becomes the
    // block, the cursor at its end, until the cursor next moves (typing
    // replaces it, as it does any block).
    Found find(std::string_view needle);

    TextPlace placeOf(size_t offset) const;
    size_t offsetOf(TextPlace p) const;  // clamped into the text

private:
    enum Kind : uint8_t { other, typing, erasingBack, erasingForward };
    struct Step {
        uint32_t at = 0, removed = 0, inserted = 0;  // the text at `at`: `removed` bytes became `inserted`
        uint32_t logStart = 0;                       // removed bytes, then inserted ones, in the log
        uint32_t cursorBefore = 0, cursorAfter = 0;
        Kind kind = other;
    };

    // Replaces [at, at + count) with `with` and logs it as one step (or as
    // part of the open step of the same kind); full when it does not fit.
    Edit replace(size_t at, size_t count, std::string_view with, Kind kind, size_t cursorAfter);
    void splice(size_t at, size_t count, std::string_view with);
    void findLines();
    void log(size_t at, std::string_view removed, std::string_view inserted, Kind kind, size_t before, size_t after);
    void dropOldestStep();
    size_t lineEnd(int n) const;  // where its line end starts
    int lineOf(size_t offset) const;
    std::string_view lineEndOf(int n) const;
    void setCursor(size_t offset) {
        cursor_ = offset;
        goal_ = -1;
        typingOpen_ = false;
    }
    // A cursor key or a click: a found text stops being the block.
    void moving() {
        if (found_) marked_ = found_ = false;
    }
    void moveLines(int by);

    std::vector<char> bytes_;
    size_t size_ = 0;
    std::vector<uint32_t> starts_;  // each line's first byte
    int lines_ = 1;
    uint32_t version_ = 0;

    size_t cursor_ = 0;
    int goal_ = -1;  // the column up and down keep to, -1: the cursor's own
    bool marked_ = false;
    bool found_ = false;  // the block is the text find found, not one marked
    size_t anchor_ = 0;

    std::vector<char> scratch_;  // a line end and an indentation, for Enter
    std::vector<char> clip_;
    size_t clipSize_ = 0;

    std::vector<char> log_;
    size_t logSize_ = 0;
    std::vector<Step> steps_;
    size_t stepCount_ = 0, done_ = 0;  // steps logged; of them, done (the rest can be redone)
    bool typingOpen_ = false;          // the last step may still grow by what is typed or erased next
};

}  // namespace mason
