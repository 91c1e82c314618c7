// The pointer on the map: a click moves the cursor and plots, dragging draws,
// the second button picks the cell under it into the pen.
#pragma once

#include <algorithm>

#include "mason/mason_state.h"
#include "platform/pointer.h"

namespace mason {

// One pointer event on the map; a stroke (press, drags, release) is one undo step.
void runPointer(MasonState& s, const platform::PointerEvent& event);

// The points of a grid on the line from (fromX, fromY) to (toX, toY), the
// first left out and the last included: a fast drag between two pointer
// events leaves no gaps in its stroke.
template <class Visit>
void alongLine(int fromX, int fromY, int toX, int toY, Visit visit) {
    const int dx = toX - fromX, dy = toY - fromY;
    const int steps = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    for (int i = 1; i <= steps; ++i)
        visit(fromX + (dx * 2 * i + steps) / (2 * steps), fromY + (dy * 2 * i + steps) / (2 * steps));
}

}  // namespace mason
