// The window's pixels in memory shared with the X server, sent without a
// round trip. SDL's own window surface ends every update with a wait for the
// server (XSync): a wake-up and a context switch a frame. Here each
// presentation is queued and flushed, and the server's notice that it has
// copied a presentation's pixels (a completion event, among the window's
// events) is waited for only if it has not come by the time the next
// presentation writes them. Used only where it can be: an X11 window of
// 0xRRGGBB pixels on a server that shares memory with the program.
#pragma once

#include <SDL_rect.h>

#include <cstdint>

struct SDL_Window;
struct SDL_SysWMmsg;

namespace host {

class SharedWindowPixels {
public:
    SharedWindowPixels() = default;
    ~SharedWindowPixels() { close(); }
    SharedWindowPixels(const SharedWindowPixels&) = delete;
    SharedWindowPixels& operator=(const SharedWindowPixels&) = delete;

    // False (and nothing held) where the window is not such a window.
    bool open(SDL_Window* window);
    void close();
    bool isOpen() const { return display_ != nullptr; }

    struct Pixels {
        uint32_t* words = nullptr;  // 0xRRGGBB, row by row
        int width = 0, height = 0, pitchWords = 0;
        bool fresh = false;  // made anew: holds nothing yet
    };
    // Pixels of this size to draw into, once the server has copied the last
    // presentation out of them; made anew when the size changed. words is
    // null when they cannot be had (the shared memory refused).
    Pixels pixels(int width, int height);
    // The rectangles are sent to the window, in one flush.
    void send(const SDL_Rect* rects, int count);
    // Every SDL_SYSWMEVENT: the server's completions.
    void windowSystemEvent(const SDL_SysWMmsg& message);

private:
    bool makeImage(int width, int height);
    void freeImage();

    struct Parts;  // the X11 types, kept out of this header
    void* display_ = nullptr;
    unsigned long window_ = 0;
    Parts* parts_ = nullptr;
    int completionEvent_ = 0;          // the X event type of a completion
    unsigned long awaitedSerial_ = 0;  // the request whose completion is awaited
    bool awaiting_ = false;
};

}  // namespace host
