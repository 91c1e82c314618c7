// The floor of a window's cost while a game runs: a bare X client with a
// 960 × 720 window that, 25 times a second, writes ROWS whole window rows
// into pixels shared with the X server, sends them (one request, no round
// trip) and sleeps to the next 40 ms. Nothing else: no toolkit, no picture to
// convert or scale, no events read but the server's completion.
//
//   bare_client ROWS           ROWS rows every frame; runs until killed
//   bare_client --answer ROWS  the floor of answering the player: the window
//       takes keys and the pointer (its presses, releases and motions), and
//       ROWS rows are sent only in a frame after which a key was pressed or
//       the pointer moved or was pressed (a walker's or a cursor's rows), so
//       that what the X server spends on delivering the input, and on showing
//       its answer, is measured beside a program that does the same
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int width = 960, height = 720;
constexpr long framePeriodNs = 40'000'000;

}  // namespace

int main(int argc, char** argv) {
    const bool answer = argc == 3 && std::strcmp(argv[1], "--answer") == 0;
    const int rows = argc == 2 || answer ? std::atoi(argv[argc - 1]) : -1;
    if (rows < 1 || rows > height) {
        std::fprintf(stderr, "usage: bare_client [--answer] ROWS (1 to %d)\n", height);
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d || !XShmQueryExtension(d)) {
        std::fprintf(stderr, "bare_client: no display sharing memory\n");
        return 1;
    }
    const int screen = DefaultScreen(d);
    const Window w = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, width, height, 0, 0, 0);
    XStoreName(d, w, "bare_client");
    const long pid = getpid();  // for finding the window by its process
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    if (answer)
        XSelectInput(d, w, KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask);
    XMapWindow(d, w);
    const GC gc = XCreateGC(d, w, 0, nullptr);
    XShmSegmentInfo segment{};
    XImage* image = XShmCreateImage(d, DefaultVisual(d, screen), unsigned(DefaultDepth(d, screen)), ZPixmap, nullptr,
                                    &segment, width, height);
    segment.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * height, IPC_CREAT | 0600);
    segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = False;
    XShmAttach(d, &segment);
    XSync(d, False);
    shmctl(segment.shmid, IPC_RMID, nullptr);
    timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    bool answerDue = false;
    for (unsigned frame = 0;; ++frame) {
        if (!answer || answerDue) {
            // The rows' pixels change every frame, as cycled colours do.
            for (int y = 0; y < rows; ++y)
                std::memset(image->data + size_t(y) * image->bytes_per_line, int(frame & 0xFF), size_t(width) * 4);
            XShmPutImage(d, w, gc, image, 0, 0, 0, 0, width, unsigned(rows), False);
            XFlush(d);
        }
        answerDue = false;
        while (XPending(d)) {
            XEvent event;
            XNextEvent(d, &event);
            if (event.type == KeyPress || event.type == ButtonPress || event.type == MotionNotify) answerDue = true;
        }
        next.tv_nsec += framePeriodNs;
        if (next.tv_nsec >= 1'000'000'000) {
            next.tv_nsec -= 1'000'000'000;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
}
