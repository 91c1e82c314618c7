// Fitting mason's texts to its screens: rows cut at blanks, never inside a
// word unless the word alone is wider than the row. Every screen that shows a
// text of no fixed length (a message, a finding, a note, a help line) goes
// through these, after platform::appendScreenText has turned it into the
// screen's bytes, so that a row's width in cells is its length in bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mason {

// How many bytes of `text` the first row of `width` cells takes: up to the
// last blank within the width (the blanks left out), the whole text if it
// fits, the width if the first word alone is wider.
size_t rowLength(std::string_view text, size_t width);

// What is left after a row of `length` bytes, the blanks after it dropped.
std::string_view afterRow(std::string_view text, size_t length);

// The first row of `width` cells, and the rest.
struct Wrapped {
    std::string_view row, rest;
};
Wrapped takeRow(std::string_view text, size_t width);

// The text as rows of at most `width` cells; an empty text is one empty row.
// Each continuation row starts with `indent` blanks (help lines under their key).
std::vector<std::string> wrapText(std::string_view text, size_t width, size_t indent = 0);

// The mark a row ends with when its text goes on further than the rows shown.
inline constexpr std::string_view moreMark = "...";

// Fits `text` into at most `rows` rows of `width` cells, in `out`; when the
// text needs more, the last row leaves room for moreMark after it and true is
// returned. Allocates nothing once `out` has room.
bool fitRows(std::string_view text, size_t width, size_t rows, std::vector<std::string_view>& out);

}  // namespace mason
