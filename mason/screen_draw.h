// What mason's screens draw alike: boxes, rows of text that cover what the
// row showed before, and the texts more than one screen says. None of it
// allocates.
#pragma once

#include <string_view>

#include "platform/machine.h"

namespace mason {

// From (left, top) to (right, bottom), both inclusive: an outline
// (platform::boxKind) or filled (platform::filledBoxKind).
void box(platform::Machine& m, int left, int top, int right, int bottom, int colour, int kind);

// `text`, then `after`, at text row `row` (counted from 1) from `column`, cut
// or filled with blanks to `width` columns.
void printPadded(platform::Machine& m, int row, int column, int width, std::string_view text,
                 std::string_view after = {});

// The same to the screen's right edge.
void printToEdge(platform::Machine& m, int row, int column, std::string_view text, std::string_view after = {});

// The status line's answers of an undo, a redo or a paste that has nothing to work on.
inline constexpr char nothingToUndo[] = "nothing to undo";
inline constexpr char nothingToRedo[] = "nothing to redo";
inline constexpr char nothingCopied[] = "nothing copied yet";

}  // namespace mason
