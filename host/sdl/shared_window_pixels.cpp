// XShm images sent with XShmPutImage, the last of each presentation asking for
// the server's completion event.
#define SDL_VIDEO_DRIVER_X11 1
#include "host/sdl/shared_window_pixels.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <algorithm>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace host {

// Keeps one shared-memory image and puts rectangles of it into an X11 window. open() checks the
// window and makes a first image, pixels() hands out the image's words to draw into, and send()
// queues the rectangles and marks the image as awaited. That mark is cleared by
// windowSystemEvent() when the completion arrives, or else by the next pixels(). display_ tells
// whether anything is held, and parts_ may be followed only while it is set.
struct SharedWindowPixels::Parts {
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
    // XShmCreateImage keeps a pointer to this, so it has to stay in place as long as the image
    // does.
    XShmSegmentInfo segment{};
};

namespace {

Display* asDisplay(void* d) { return static_cast<Display*>(d); }

// Set while a segment is attached: the server refusing it (a display on
// another machine) is an X error, which would otherwise end the program.
bool attachRefused = false;
int noteRefusal(Display*, XErrorEvent*) {
    attachRefused = true;
    return 0;
}

}  // namespace

bool SharedWindowPixels::open(SDL_Window* window) {
    close();
    SDL_SysWMinfo info;
    // SDL fills in the rest only when the caller has stated its version first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* d = info.info.x11.display;
    if (!XShmQueryExtension(d)) return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, info.info.x11.window, &attributes) || !attributes.visual) return false;
    const Visual* v = attributes.visual;
    // The drawn words reach the server unconverted, so the window's own layout must match them.
    if (v->red_mask != 0xFF0000 || v->green_mask != 0x00FF00 || v->blue_mask != 0x0000FF) return false;
    display_ = d;
    window_ = info.info.x11.window;
    parts_ = new Parts{.visual = attributes.visual, .depth = attributes.depth};
    parts_->gc = XCreateGC(d, window_, 0, nullptr);
    // The server hands out extension event numbers at run time, so the type is worked out for each
    // display.
    completionEvent_ = XShmGetEventBase(d) + ShmCompletion;
    // A first image tells whether the server takes the memory at all.
    if (!parts_->gc || !makeImage(std::max(attributes.width, 1), std::max(attributes.height, 1))) {
        // display_ is already set, so close() also clears up a half-finished opening.
        close();
        return false;
    }
    return true;
}

void SharedWindowPixels::close() {
    if (!display_) return;
    freeImage();
    if (parts_->gc) XFreeGC(asDisplay(display_), parts_->gc);
    XFlush(asDisplay(display_));
    delete parts_;
    parts_ = nullptr;
    display_ = nullptr;
}

bool SharedWindowPixels::makeImage(int width, int height) {
    Display* d = asDisplay(display_);
    XShmSegmentInfo& segment = parts_->segment;
    XImage* image = XShmCreateImage(d, parts_->visual, unsigned(parts_->depth), ZPixmap, nullptr, &segment,
                                    unsigned(width), unsigned(height));
    if (!image) return false;
    // Callers write uint32_t words and step by whole words, so padding to any other unit would not
    // do.
    if (image->bits_per_pixel != 32 || image->bytes_per_line % 4 != 0) {
        XDestroyImage(image);
        return false;
    }
    // Sized by the image's own row length: rows of 2560 bytes and a height of 480 take 1,228,800
    // bytes.
    segment.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * size_t(height), IPC_CREAT | 0600);
    if (segment.shmid < 0) {
        XDestroyImage(image);
        return false;
    }
    segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = False;
    bool attached = segment.shmaddr != reinterpret_cast<char*>(-1);
    if (attached) {
        attachRefused = false;
        XErrorHandler previous = XSetErrorHandler(noteRefusal);
        XShmAttach(d, &segment);
        // X errors come back late; this round trip brings a refusal in while noteRefusal is still
        // installed.
        XSync(d, False);
        XSetErrorHandler(previous);
        attached = !attachRefused;
    }
    // Gone once both sides have let go of it, however the program ends.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    if (!attached) {
        if (segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(segment.shmaddr);
        image->data = nullptr;
        XDestroyImage(image);
        return false;
    }
    parts_->image = image;
    return true;
}

void SharedWindowPixels::freeImage() {
    if (!parts_->image) return;
    // The server copies what was sent before it lets go of the memory.
    XShmDetach(asDisplay(display_), &parts_->segment);
    XFlush(asDisplay(display_));
    shmdt(parts_->segment.shmaddr);
    parts_->image->data = nullptr;
    XDestroyImage(parts_->image);
    parts_->image = nullptr;
    awaiting_ = false;
}

SharedWindowPixels::Pixels SharedWindowPixels::pixels(int width, int height) {
    if (!display_) return {};
    if (awaiting_) {
        // Not copied out yet by the server (a busy one): wait for it.
        XSync(asDisplay(display_), False);
        // The completion may still be queued as an event; windowSystemEvent() passes over it, by
        // this flag or by its older serial.
        awaiting_ = false;
    }
    bool fresh = false;
    if (!parts_->image || parts_->image->width != width || parts_->image->height != height) {
        freeImage();
        if (!makeImage(width, height)) return {};
        fresh = true;
    }
    XImage* image = parts_->image;
    return {.words = reinterpret_cast<uint32_t*>(image->data),
            .width = width,
            .height = height,
            .pitchWords = image->bytes_per_line / 4,
            .fresh = fresh};
}

void SharedWindowPixels::send(const SDL_Rect* rects, int count) {
    if (!display_ || !parts_->image || count <= 0) return;
    Display* d = asDisplay(display_);
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        const bool last = i == count - 1;
        // Read just before the put, this is the number that request will get. With three
        // rectangles starting at request 100, the last is 102.
        if (last) awaitedSerial_ = NextRequest(d);
        XShmPutImage(d, window_, parts_->gc, parts_->image, r.x, r.y, r.x, r.y, unsigned(r.w), unsigned(r.h),
                     last ? True : False);
    }
    awaiting_ = true;
    XFlush(d);
}

void SharedWindowPixels::windowSystemEvent(const SDL_SysWMmsg& message) {
    if (!awaiting_ || message.subsystem != SDL_SYSWM_X11) return;
    const XEvent& event = message.msg.x11.event;
    // A late completion of an earlier presentation has a lower serial: 102 does not end a wait for
    // 110.
    if (event.type == completionEvent_ && event.xany.serial >= awaitedSerial_) awaiting_ = false;
}

}  // namespace host
