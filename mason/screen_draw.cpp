/*
 * Wraps the machine's line and text calls for the screens. A row of text is put together in a
 * local buffer and printed in one call, blanks included, which is how it covers older text without
 * allocating.
 */
#include "mason/screen_draw.h"

#include <algorithm>

namespace mason {

void box(platform::Machine& m, int left, int top, int right, int bottom, int colour, int kind) {
    m.drawLine(int16_t(left), int16_t(top), int16_t(right), int16_t(bottom), int16_t(colour), platform::solidStyle,
               kind);
}

void printPadded(platform::Machine& m, int row, int column, int width, std::string_view text, std::string_view after) {
    char line[platform::textColumns];
    // `text` has the first claim on the room: at width 10, 7 characters of text leave 3 for
    // `after`.
    const size_t room = size_t(std::clamp(width, 0, platform::textColumns));
    const size_t first = std::min(text.size(), room), second = std::min(after.size(), room - first);
    std::copy_n(text.begin(), first, line);
    std::copy_n(after.begin(), second, line + first);
    std::fill(line + first + second, line + room, ' ');
    m.locateText(row, column);
    m.printText({line, room}, false);
}

// Columns count from 1, so column 31 of 40 leaves a width of 10.
void printToEdge(platform::Machine& m, int row, int column, std::string_view text, std::string_view after) {
    printPadded(m, row, column, platform::textColumns + 1 - column, text, after);
}

}  // namespace mason
