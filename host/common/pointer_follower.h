// A window's mouse as the machine's pointer: which events go through, and the
// buttons held, for the window and the page alike.
#pragma once

#include <cstdint>
#include <optional>

#include "host/common/picture_point.h"
#include "platform/pointer.h"

namespace host {

// A press in the bars around the picture is dropped (a click beside the
// picture, to bring the window forward, must not draw), and so is the
// release of that button. Moves and the releases of buttons pressed on the
// picture go through with the nearest picture pixel: a stroke dragged off
// the picture follows its edge and always ends.
class PointerFollower {
public:
    platform::PointerEvent moved(const PicturePoint& at) const;
    std::optional<platform::PointerEvent> pressed(const PicturePoint& at, uint8_t button);
    std::optional<platform::PointerEvent> released(const PicturePoint& at, uint8_t button);

private:
    uint8_t held_ = 0;  // the buttons whose presses went through
};

}  // namespace host
