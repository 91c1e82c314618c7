// The X side of WindowTyping: a display connection of its own, the window
// found by the process id it carries, XTest key events.
#include "window_typing.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <initializer_list>

#include <unistd.h>

namespace allocations {

struct WindowTyping::State {
    Display* display = nullptr;
    unsigned codes[4] = {};
    int next = 0;
};

// A failed connection leaves display null and the codes 0; focusOwnWindow then returns false, and
// typeNextKey, which doesn't check the display, must not be called.
WindowTyping::WindowTyping() : state_(new State) {
    state_->display = XOpenDisplay(nullptr);
    int n = 0;
    for (KeySym sym : {XK_Right, XK_Down, XK_Left, XK_Up})
        state_->codes[n++] = state_->display ? XKeysymToKeycode(state_->display, sym) : 0;
}

WindowTyping::~WindowTyping() {
    if (state_->display) XCloseDisplay(state_->display);
    delete state_;
}

namespace {

// The top-level window whose _NET_WM_PID is this process, or 0.
Window ownWindow(Display* display) {
    // True asks for an existing atom only: None means that no client has ever named this property,
    // so no window can carry it.
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    Window root, parent, *children = nullptr, found = 0;
    unsigned count = 0;
    // Only direct children of the root are searched, so a window placed inside a window manager's
    // frame is not found.
    if (pidAtom == None || !XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* value = nullptr;
        // Xlib hands out 32-bit property items as longs, hence the read through unsigned long.
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &value) == Success &&
            value && items == 1 && *reinterpret_cast<unsigned long*>(value) == unsigned(getpid()))
            found = children[i];
        if (value) XFree(value);
    }
    if (children) XFree(children);
    return found;
}

}  // namespace

bool WindowTyping::focusOwnWindow() {
    if (!state_->display) return false;
    const Window window = ownWindow(state_->display);
    if (!window) return false;
    XRaiseWindow(state_->display, window);
    XSetInputFocus(state_->display, window, RevertToParent, CurrentTime);
    // Waits until the server has handled the focus change, so that keys typed afterwards reach
    // this window.
    XSync(state_->display, False);
    return true;
}

void WindowTyping::typeNextKey() {
    // Goes round right, down, left, up; the fifth call types right again.
    const unsigned code = state_->codes[state_->next++ % 4];
    // The last argument is a delay in milliseconds; CurrentTime is 0, so press and release follow
    // at once.
    XTestFakeKeyEvent(state_->display, code, True, CurrentTime);
    XTestFakeKeyEvent(state_->display, code, False, CurrentTime);
    XFlush(state_->display);
}

}  // namespace allocations
