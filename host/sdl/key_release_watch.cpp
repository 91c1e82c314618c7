// Reading the X server's key events out of SDL's window-system events.
// SDL's header shows the X11 part of its messages only when asked.
#define SDL_VIDEO_DRIVER_X11 1
#include "host/sdl/key_release_watch.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace host {

void KeyReleaseWatch::enable() { SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE); }

void KeyReleaseWatch::windowSystemEvent(const SDL_SysWMmsg& message) {
    if (message.subsystem != SDL_SYSWM_X11) return;
    const XEvent& event = message.msg.x11.event;
    if (event.type != KeyPress && event.type != KeyRelease) return;
    const unsigned code = event.xkey.keycode;
    if (code >= released_.size()) return;
    if (event.type == KeyRelease) {
        released_[code] = true;
        return;
    }
    // SDL's key-down event for this press comes next.
    lastPressFollowsRelease_ = released_[code];
    released_[code] = false;
}

bool KeyReleaseWatch::pressFollowsRelease() {
    const bool follows = lastPressFollowsRelease_;
    lastPressFollowsRelease_ = false;
    return follows;
}

}  // namespace host
