// Which of the window's key presses come straight after a release of the
// same key. SDL's X11 driver takes a release followed within 2 ms by a press
// of the same key for the server's auto-repeat: it drops the release and
// marks the press as a repeat. Two quick presses of one key (typed at once by
// a tool, or pasted) then look like a held key, and the second would be
// dropped as a repeat while the first still waits. The X server's own events,
// seen before SDL's, tell them apart: a held key sends no release.
#pragma once

#include <array>

struct SDL_SysWMmsg;

namespace host {

class KeyReleaseWatch {
public:
    // Asks SDL for the window system's own events (under X11: its key presses
    // and releases), which this watch reads.
    static void enable();

    // Every SDL_SYSWMEVENT, in the order of the queue.
    void windowSystemEvent(const SDL_SysWMmsg& message);

    // Called for each SDL_KEYDOWN: whether the X server released this key
    // before the press that gave it (so it is a new press, whatever SDL
    // marked). False for presses of other window systems.
    bool pressFollowsRelease();

private:
    std::array<bool, 256> released_{};  // by X key code: released since its last press
    bool lastPressFollowsRelease_ = false;
};

}  // namespace host
