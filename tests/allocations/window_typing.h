// Typing into this process's own window through the X server's test extension,
// as a person at the keyboard would (kept apart: X11's headers define names
// such as KeyPress that the window host's own headers use).
#pragma once

namespace allocations {

class WindowTyping {
public:
    WindowTyping();
    ~WindowTyping();
    WindowTyping(const WindowTyping&) = delete;
    WindowTyping& operator=(const WindowTyping&) = delete;

    // Gives the keyboard to the window this process has open; false if none.
    bool focusOwnWindow();
    // Presses and releases the next of the four cursor keys.
    void typeNextKey();

private:
    struct State;
    State* state_;
};

}  // namespace allocations
