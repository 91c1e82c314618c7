// A pointer event names a picture pixel; the map cell under it is the one the
// command works on.
#include "mason/pointer_commands.h"

#include <algorithm>

#include "fief/world_format.h"
#include "mason/check_list.h"
#include "mason/editing.h"
#include "mason/map_view.h"
#include "mason/status_bar.h"

namespace mason {

namespace {

using platform::PointerEvent;

// The overlays are marked twice, once while the cursor still holds the old cell and once with the
// new one.
void moveCursor(MasonState& s, int x, int y) {
    markOverlaysChanged(s);
    s.cursorX = x;
    s.cursorY = y;
    markOverlaysChanged(s);
}

// The cursor must move last, since the line starts from it; its own cell is left out because the
// press or the previous drag has already changed it.
void drawTo(MasonState& s, int x, int y) {
    alongLine(s.cursorX, s.cursorY, x, y, [&](int cx, int cy) { changeCell(s, cx, cy, pen(s)); });
    moveCursor(s, x, y);
}

}  // namespace

void runPointer(MasonState& s, const PointerEvent& event) {
    const int x = std::clamp(event.x / fief::cellPixels, 0, columns - 1);
    const int y = std::clamp(event.y / fief::cellPixels, 0, rows - 1);
    // A drag draws only after a press on the map began a stroke and while the first button is
    // still held.
    const bool drawing = s.stroking && (event.held & platform::firstButton) != 0;
    switch (event.kind) {
        case PointerEvent::move:
            if (!drawing || (x == s.cursorX && y == s.cursorY)) return;
            drawTo(s, x, y);
            break;
        case PointerEvent::press:
            // Ends whatever undo step is still open, so that this stroke does not join it.
            s.undo.closeStep();
            moveCursor(s, x, y);
            if (event.button != platform::firstButton) return pickAndSay(s);
            s.stroking = true;
            changeCell(s, x, y, pen(s));
            break;
        case PointerEvent::release:
            if (event.button != platform::firstButton || !s.stroking) return;
            s.stroking = false;
            // The pointer may have moved on since the last drag; that stretch is drawn before the
            // undo step closes, so it belongs to the same stroke.
            if (x != s.cursorX || y != s.cursorY) drawTo(s, x, y);
            s.undo.closeStep();
            break;
    }
    s.message.assign(mapNote(s));
}

}  // namespace mason
