// Whether a window manager looks after the window. Fullscreen is a window
// manager's work: SDL asks for it and takes the window to be as large as the
// screen at once, so without one the window keeps its size while SDL lays the
// picture out for the screen, and never learns better.
#pragma once

struct SDL_Window;

namespace host {

// True but under an X server that shows no window manager of today's kind
// (one that names itself on the root window, as those that do fullscreen do).
bool windowManagerRuns(SDL_Window* window);

}  // namespace host
