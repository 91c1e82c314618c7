/*
 * Wraps text greedily, one row at a time: takeRow pairs the cut with the rest, and wrapText and
 * fitRows feed that rest back in; wrapText copies its rows, while fitRows returns views that live
 * only as long as the caller's text.
 */
#include "mason/text_wrap.h"

namespace mason {

size_t rowLength(std::string_view text, size_t width) {
    if (text.size() <= width) return text.size();
    size_t cut = text.rfind(' ', width);  // a blank just past the width still ends a word that fits
    if (cut == std::string_view::npos) return width;
    while (cut > 0 && text[cut - 1] == ' ') --cut;
    // Only blanks precede the cut, as in "  abcdef" at width 4: taking the full width avoids an
    // empty row.
    return cut == 0 ? width : cut;
}

std::string_view afterRow(std::string_view text, size_t length) {
    text.remove_prefix(std::min(length, text.size()));
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

Wrapped takeRow(std::string_view text, size_t width) {
    const size_t n = rowLength(text, width);
    return {text.substr(0, n), afterRow(text, n)};
}

std::vector<std::string> wrapText(std::string_view text, size_t width, size_t indent) {
    std::vector<std::string> rows;
    Wrapped w = takeRow(text, width);
    rows.emplace_back(w.row);
    const size_t inner = width > indent ? width - indent : width;
    // Ends because each row takes at least one byte, which needs a width above 0.
    while (!w.rest.empty()) {
        w = takeRow(w.rest, inner);
        rows.push_back(std::string(width > indent ? indent : 0, ' ').append(w.row));
    }
    return rows;
}

bool fitRows(std::string_view text, size_t width, size_t rows, std::vector<std::string_view>& out) {
    out.clear();
    Wrapped w{{}, text};
    while (out.size() < rows && (out.empty() || !w.rest.empty())) {
        w = takeRow(w.rest, width);
        out.push_back(w.row);
    }
    if (w.rest.empty() || out.empty() || width <= moreMark.size()) return false;
    // The last row gives up its last words for the mark.
    std::string_view& last = out.back();
    const std::string_view from = text.substr(size_t(last.data() - text.data()));
    // At width 12 with one row, "one two six nine" first gives "one two six", then is cut again at
    // 9 to "one two".
    last = from.substr(0, rowLength(from, width - moreMark.size()));
    return true;
}

}  // namespace mason
