// Presses, releases and moves of a window's mouse, filtered and given the
// buttons held.
#include "host/common/pointer_follower.h"

namespace host {

namespace {

using platform::PointerEvent;

// Narrowing to int16_t loses nothing, as picture coordinates end at 319 and 199.
PointerEvent eventAt(const PicturePoint& at, PointerEvent::Kind kind, uint8_t button, uint8_t held) {
    return {kind, button, held, int16_t(at.x), int16_t(at.y)};
}

}  // namespace

PointerEvent PointerFollower::moved(const PicturePoint& at) const { return eventAt(at, PointerEvent::move, 0, held_); }

std::optional<PointerEvent> PointerFollower::pressed(const PicturePoint& at, uint8_t button) {
    // A repeated press of a held button is dropped as well, so each press let through is matched
    // by at most one release.
    if (!at.inside || (held_ & button)) return std::nullopt;
    // Updated before the event is built: a press reports its own button as held, a release no
    // longer does.
    held_ |= button;
    return eventAt(at, PointerEvent::press, button, held_);
}

std::optional<PointerEvent> PointerFollower::released(const PicturePoint& at, uint8_t button) {
    // A clear bit means the press was dropped or already released; at.inside plays no part here.
    if (!(held_ & button)) return std::nullopt;
    held_ &= uint8_t(~button);
    return eventAt(at, PointerEvent::release, button, held_);
}

}  // namespace host
