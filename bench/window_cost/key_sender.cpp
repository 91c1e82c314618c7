// Presses keys into key_probe's window through the X server's test extension
// and watches the window for the answer: for each press, at a random moment
// of the probe's frame, "press EVENT_NS SEEN_NS" on standard output, the
// monotonic clock when the key event was sent and when the block at the
// picture's top left had changed colour in the X server's copy of the window.
//
//   key_sender WINDOW_ID PRESSES
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

constexpr int watchX = 30, watchY = 30;        // window pixels inside the block
constexpr long long giveUpNs = 1'000'000'000;  // no answer: the probe is stuck
constexpr useconds_t lookEveryUs = 200;

long long monotonicNs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1'000'000'000LL + t.tv_nsec;
}

unsigned long pixelAt(Display* d, Window w) {
    XImage* image = XGetImage(d, w, watchX, watchY, 1, 1, AllPlanes, ZPixmap);
    if (!image) return ~0UL;
    const unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: key_sender WINDOW_ID PRESSES\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "key_sender: no display\n");
        return 1;
    }
    const Window w = Window(std::strtoul(argv[1], nullptr, 0));
    const int presses = std::atoi(argv[2]);
    XRaiseWindow(d, w);
    XSetInputFocus(d, w, RevertToParent, CurrentTime);
    XSync(d, False);
    const unsigned code = XKeysymToKeycode(d, XK_Right);
    std::mt19937 random(21);
    std::uniform_int_distribution<int> pause(80'000, 160'000);  // µs: two to four frames, any phase
    for (int i = 0; i < presses; ++i) {
        usleep(useconds_t(pause(random)));
        const unsigned long before = pixelAt(d, w);
        const long long event = monotonicNs();
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        XTestFakeKeyEvent(d, code, False, CurrentTime);
        XFlush(d);
        long long seen = 0;
        while (!seen) {
            usleep(lookEveryUs);
            const long long now = monotonicNs();
            if (pixelAt(d, w) != before) seen = now;
            if (now - event > giveUpNs) break;
        }
        if (!seen) {
            std::fprintf(stderr, "key_sender: press %d was not answered within a second\n", i + 1);
            return 1;
        }
        std::printf("press %lld %lld\n", event, seen);
        std::fflush(stdout);
    }
    XCloseDisplay(d);
    return 0;
}
