// The text is one flat array changed in place with memmove: script files are
// a few kilobytes, where that costs a microsecond or two an edit
// (bench/text_buffer_bench).
#include "mason/script/text_buffer.h"

#include <algorithm>
#include <cstring>

namespace mason {

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

// The bytes of `from` to `to`; an empty view may have no data at all, which
// memcpy must not be given.
void put(char* to, std::string_view from) {
    if (!from.empty()) std::memcpy(to, from.data(), from.size());
}

}  // namespace

TextBuffer::TextBuffer(size_t capacity, size_t undoSteps)
    : bytes_(capacity),
      starts_(capacity + 1),
      scratch_(capacity + 2),
      clip_(capacity),
      log_(2 * capacity),
      steps_(std::max<size_t>(undoSteps, 1)) {}

bool TextBuffer::open(std::string_view text) {
    if (text.size() > capacity()) return false;
    put(bytes_.data(), text);
    size_ = text.size();
    findLines();
    ++version_;
    setCursor(0);
    marked_ = false;
    stepCount_ = done_ = logSize_ = 0;
    return true;
}

// --- lines

void TextBuffer::findLines() {
    lines_ = 1;
    starts_[0] = 0;
    for (size_t i = 0; i < size_; ++i)
        if (bytes_[i] == '\n') starts_[size_t(lines_++)] = uint32_t(i + 1);
}

int TextBuffer::lineOf(size_t offset) const {
    return int(std::upper_bound(starts_.begin(), starts_.begin() + lines_, uint32_t(offset)) - starts_.begin()) - 1;
}

size_t TextBuffer::lineEnd(int n) const {
    if (n + 1 >= lines_) return size_;
    size_t e = starts_[n + 1] - 1;  // its '\n'
    if (e > starts_[n] && bytes_[e - 1] == '\r') --e;
    return e;
}

std::string_view TextBuffer::lineEndOf(int n) const {
    if (n + 1 >= lines_) return {};
    const size_t e = lineEnd(n);
    return {bytes_.data() + e, starts_[n + 1] - e};
}

std::string_view TextBuffer::line(int n) const {
    if (n < 0 || n >= lines_) return {};
    return {bytes_.data() + starts_[n], lineEnd(n) - starts_[n]};
}

TextPlace TextBuffer::placeOf(size_t offset) const {
    const int n = lineOf(std::min(offset, size_));
    return {n, int(std::min(offset, lineEnd(n)) - starts_[n])};
}

size_t TextBuffer::offsetOf(TextPlace p) const {
    const int n = std::clamp(p.line, 0, lines_ - 1);
    return starts_[n] + std::clamp<size_t>(size_t(std::max(p.column, 0)), 0, lineEnd(n) - starts_[n]);
}

// --- the cursor

void TextBuffer::moveTo(TextPlace p) {
    moving();
    setCursor(offsetOf(p));
}

void TextBuffer::left() {
    moving();
    const int n = lineOf(cursor_);
    if (cursor_ > starts_[n])
        setCursor(cursor_ - 1);
    else if (n > 0)
        setCursor(lineEnd(n - 1));
}

void TextBuffer::right() {
    moving();
    const int n = lineOf(cursor_);
    if (cursor_ < lineEnd(n))
        setCursor(cursor_ + 1);
    else if (n + 1 < lines_)
        setCursor(starts_[n + 1]);
}

void TextBuffer::moveLines(int by) {
    moving();
    const TextPlace p = place();
    const int goal = goal_ >= 0 ? goal_ : p.column;
    setCursor(offsetOf({std::clamp(p.line + by, 0, lines_ - 1), goal}));
    goal_ = goal;
}

void TextBuffer::up() { moveLines(-1); }
void TextBuffer::down() { moveLines(1); }
void TextBuffer::pageUp(int rows) { moveLines(-rows); }
void TextBuffer::pageDown(int rows) { moveLines(rows); }
void TextBuffer::home() {
    moving();
    setCursor(starts_[lineOf(cursor_)]);
}
void TextBuffer::end() {
    moving();
    setCursor(lineEnd(lineOf(cursor_)));
}

void TextBuffer::mark() {
    marked_ = true;
    found_ = false;
    anchor_ = cursor_;
    typingOpen_ = false;
}

// --- edits

Edit TextBuffer::type(std::string_view typed) {
    if (typed.empty()) return Edit::nothing;
    const size_t at = blockBegin();
    return replace(at, blockEnd() - at, typed, hasBlock() ? other : typing, at + typed.size());
}

Edit TextBuffer::enter() {
    const size_t at = blockBegin();
    const int n = lineOf(at);
    std::string_view ending = lineEndOf(n);
    if (ending.empty()) ending = n > 0 ? lineEndOf(n - 1) : "\n";
    size_t indent = 0;
    while (starts_[n] + indent < at && blank(bytes_[starts_[n] + indent])) ++indent;
    put(scratch_.data(), ending);
    std::memcpy(scratch_.data() + ending.size(), bytes_.data() + starts_[n], indent);
    const std::string_view with(scratch_.data(), ending.size() + indent);
    return replace(at, blockEnd() - at, with, other, at + with.size());
}

Edit TextBuffer::backspace() {
    if (hasBlock()) return replace(blockBegin(), blockEnd() - blockBegin(), {}, other, blockBegin());
    if (cursor_ == 0) return Edit::nothing;
    const int n = lineOf(cursor_);
    const size_t at = cursor_ == starts_[n] ? lineEnd(n - 1) : cursor_ - 1;
    return replace(at, cursor_ - at, {}, erasingBack, at);
}

Edit TextBuffer::del() {
    if (hasBlock()) return replace(blockBegin(), blockEnd() - blockBegin(), {}, other, blockBegin());
    if (cursor_ == size_) return Edit::nothing;
    const int n = lineOf(cursor_);
    const size_t count = cursor_ == lineEnd(n) ? starts_[n + 1] - cursor_ : 1;
    return replace(cursor_, count, {}, erasingForward, cursor_);
}

Edit TextBuffer::copy() {
    if (!hasBlock()) return Edit::nothing;
    clipSize_ = blockEnd() - blockBegin();
    std::memcpy(clip_.data(), bytes_.data() + blockBegin(), clipSize_);
    marked_ = false;
    typingOpen_ = false;
    return Edit::done;
}

Edit TextBuffer::cut() {
    if (!hasBlock()) return Edit::nothing;
    const size_t at = blockBegin(), count = blockEnd() - at;
    copy();
    return replace(at, count, {}, other, at);
}

Edit TextBuffer::paste() { return paste(clipboard()); }

Edit TextBuffer::paste(std::string_view text) {
    if (text.empty()) return Edit::nothing;
    const size_t at = blockBegin();
    return replace(at, blockEnd() - at, text, other, at + text.size());
}

Edit TextBuffer::replace(size_t at, size_t count, std::string_view with, Kind kind, size_t cursorAfter) {
    if (size_ - count + with.size() > capacity()) return Edit::full;
    log(at, text().substr(at, count), with, kind, cursor_, cursorAfter);
    splice(at, count, with);
    cursor_ = cursorAfter;
    goal_ = -1;
    marked_ = false;
    typingOpen_ = kind != other;
    return Edit::done;
}

// The line table follows the edit: the lines that began inside the removed
// bytes go, those the inserted bytes begin come, and the later ones move by
// the difference, so that an edit costs two memmoves and no rescan of the text.
void TextBuffer::splice(size_t at, size_t count, std::string_view with) {
    const int first = lineOf(at), last = lineOf(at + count);
    const int added = int(std::count(with.begin(), with.end(), '\n'));
    const uint32_t shift = uint32_t(with.size() - count);  // modulo 2^32: the starts move down as well as up
    std::memmove(bytes_.data() + at + with.size(), bytes_.data() + at + count, size_ - at - count);
    put(bytes_.data() + at, with);
    size_ = size_ - count + with.size();
    const int later = lines_ - last - 1;
    std::memmove(starts_.data() + first + 1 + added, starts_.data() + last + 1, size_t(later) * sizeof(uint32_t));
    for (int i = first + 1 + added; i < first + 1 + added + later; ++i) starts_[size_t(i)] += shift;
    int n = first;
    for (size_t i = 0; i < with.size(); ++i)
        if (with[i] == '\n') starts_[size_t(++n)] = uint32_t(at + i + 1);
    lines_ += added - (last - first);
    ++version_;
}

// --- the undo log: each step's removed and inserted bytes one after another
// in one array, the oldest steps dropped when it or the step table is full.
// An edit that fits the text removes and inserts no more than the capacity
// each, so that it always fits the log, which holds twice as much.

void TextBuffer::log(size_t at, std::string_view removed, std::string_view inserted, Kind kind, size_t before,
                     size_t after) {
    stepCount_ = done_;  // what was undone cannot be redone after a new edit
    logSize_ = done_ ? steps_[done_ - 1].logStart + steps_[done_ - 1].removed + steps_[done_ - 1].inserted : 0;
    const size_t grow = removed.size() + inserted.size();
    if (typingOpen_ && done_ > 0 && steps_[done_ - 1].kind == kind && logSize_ + grow <= log_.size()) {
        Step& last = steps_[done_ - 1];
        char* end = log_.data() + logSize_;
        // A typed word goes on to the blank after it; the next word is a step of its own.
        const bool wordStarts =
            kind == typing && !inserted.empty() && !blank(inserted[0]) && last.inserted > 0 && blank(end[-1]);
        if (kind == typing && at == last.at + last.inserted && removed.empty() && !wordStarts) {
            put(end, inserted);
            last.inserted += uint32_t(inserted.size());
            logSize_ += grow;
            last.cursorAfter = uint32_t(after);
            return;
        }
        if (kind != typing && inserted.empty() && last.inserted == 0 &&
            (kind == erasingBack ? at + removed.size() == last.at : at == last.at)) {
            put(end, removed);
            if (kind == erasingBack) {  // the bytes erased now stood before those erased so far
                std::rotate(log_.data() + last.logStart, end, end + removed.size());
                last.at = uint32_t(at);
            }
            last.removed += uint32_t(removed.size());
            logSize_ += grow;
            last.cursorAfter = uint32_t(after);
            return;
        }
    }
    while (stepCount_ == steps_.size() || logSize_ + grow > log_.size()) dropOldestStep();
    Step& s = steps_[stepCount_++];
    s = {uint32_t(at),
         uint32_t(removed.size()),
         uint32_t(inserted.size()),
         uint32_t(logSize_),
         uint32_t(before),
         uint32_t(after),
         kind};
    put(log_.data() + logSize_, removed);
    put(log_.data() + logSize_ + removed.size(), inserted);
    logSize_ += grow;
    done_ = stepCount_;
}

void TextBuffer::dropOldestStep() {
    const size_t n = steps_[0].removed + steps_[0].inserted;
    std::memmove(log_.data(), log_.data() + n, logSize_ - n);
    logSize_ -= n;
    std::move(steps_.begin() + 1, steps_.begin() + stepCount_, steps_.begin());
    --stepCount_;
    done_ = stepCount_;
    for (size_t i = 0; i < stepCount_; ++i) steps_[i].logStart -= uint32_t(n);
}

Edit TextBuffer::undo() {
    if (!canUndo()) return Edit::nothing;
    const Step& s = steps_[--done_];
    splice(s.at, s.inserted, {log_.data() + s.logStart, s.removed});
    setCursor(s.cursorBefore);
    marked_ = false;
    return Edit::done;
}

Edit TextBuffer::redo() {
    if (!canRedo()) return Edit::nothing;
    const Step& s = steps_[done_++];
    splice(s.at, s.removed, {log_.data() + s.logStart + s.removed, s.inserted});
    setCursor(s.cursorAfter);
    marked_ = false;
    return Edit::done;
}

// --- search

Found TextBuffer::find(std::string_view needle) {
    if (needle.empty() || needle.size() > size_) return Found::none;
    const std::string_view t = text();
    Found how = Found::found;
    size_t at = t.find(needle, cursor_);
    if (at == std::string_view::npos) {
        at = t.find(needle);
        how = Found::wrapped;
    }
    if (at == std::string_view::npos) return Found::none;
    setCursor(at + needle.size());
    anchor_ = at;
    marked_ = found_ = true;
    return how;
}

}  // namespace mason
