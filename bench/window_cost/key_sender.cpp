// Keys and pointer drags into a program's window through the X server's test
// extension, as a player's would come, from one connection.
//
//   key_sender latency WINDOW PRESSES X Y KEY...
//       PRESSES presses, each at a random moment (two to four frames after
//       the one before), of the KEYs in turn (xdotool's key names: Right,
//       Left, ...); after each, the window pixel (X, Y) is watched in the X
//       server's copy of the window until it changes. One line a press on
//       standard output: "press MS", from the key event to the change.
//   key_sender steady WINDOW SECONDS KEY...
//       a key every 100 ms for SECONDS, the KEYs in turn
//   key_sender drag WINDOW SECONDS X0 Y0 X1 Y1
//       the first button held and the pointer moved back and forth between
//       the two window points, a motion every 10 ms (a mouse's rate)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr long long giveUpNs = 1'000'000'000;  // no answer: the program is stuck
constexpr useconds_t lookEveryUs = 200;

long long monotonicNs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1'000'000'000LL + t.tv_nsec;
}

unsigned long pixelAt(Display* d, Window w, int x, int y) {
    XImage* image = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return ~0UL;
    const unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return p;
}

std::vector<unsigned> keyCodes(Display* d, char** names, int count) {
    std::vector<unsigned> codes;
    for (int i = 0; i < count; ++i) {
        const KeySym sym = XStringToKeysym(names[i]);
        const unsigned code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
        if (code == 0) {
            std::fprintf(stderr, "key_sender: no key %s\n", names[i]);
            std::exit(2);
        }
        codes.push_back(code);
    }
    return codes;
}

void tap(Display* d, unsigned code) {
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XFlush(d);
}

int latency(Display* d, Window w, int presses, int x, int y, const std::vector<unsigned>& codes) {
    std::mt19937 random(21);
    std::uniform_int_distribution<int> pause(80'000, 160'000);  // µs: two to four frames, any phase
    for (int i = 0; i < presses; ++i) {
        usleep(useconds_t(pause(random)));
        const unsigned long before = pixelAt(d, w, x, y);
        const long long event = monotonicNs();
        tap(d, codes[size_t(i) % codes.size()]);
        long long seen = 0;
        while (!seen) {
            usleep(lookEveryUs);
            const long long now = monotonicNs();
            if (pixelAt(d, w, x, y) != before) seen = now;
            if (now - event > giveUpNs) break;
        }
        if (!seen) {
            std::fprintf(stderr, "key_sender: press %d was not answered within a second\n", i + 1);
            return 1;
        }
        std::printf("press %.2f\n", double(seen - event) / 1e6);
        std::fflush(stdout);
    }
    return 0;
}

int steady(Display* d, double seconds, const std::vector<unsigned>& codes) {
    const long long end = monotonicNs() + (long long)(seconds * 1e9);
    for (size_t i = 0; monotonicNs() < end; ++i) {
        tap(d, codes[i % codes.size()]);
        usleep(100'000);
    }
    return 0;
}

int drag(Display* d, Window w, double seconds, int x0, int y0, int x1, int y1) {
    // Window points to screen points.
    Window child;
    int sx0, sy0, sx1, sy1;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), x0, y0, &sx0, &sy0, &child);
    XTranslateCoordinates(d, w, DefaultRootWindow(d), x1, y1, &sx1, &sy1, &child);
    XTestFakeMotionEvent(d, -1, sx0, sy0, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XFlush(d);
    const int steps = 50;  // half a second from one end to the other
    const long long end = monotonicNs() + (long long)(seconds * 1e9);
    for (int i = 0; monotonicNs() < end; ++i) {
        const int k = i % (2 * steps), along = k < steps ? k : 2 * steps - k;
        XTestFakeMotionEvent(d, -1, sx0 + (sx1 - sx0) * along / steps, sy0 + (sy1 - sy0) * along / steps, CurrentTime);
        XFlush(d);
        usleep(10'000);
    }
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XFlush(d);
    return 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: key_sender latency WINDOW PRESSES X Y KEY...\n"
                 "       key_sender steady WINDOW SECONDS KEY...\n"
                 "       key_sender drag WINDOW SECONDS X0 Y0 X1 Y1\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    const char* mode = argv[1];
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "key_sender: no display\n");
        return 1;
    }
    const Window w = Window(std::strtoul(argv[2], nullptr, 0));
    XRaiseWindow(d, w);
    XSetInputFocus(d, w, RevertToParent, CurrentTime);
    XSync(d, False);
    int status = 0;
    if (std::strcmp(mode, "latency") == 0 && argc >= 7)
        status =
            latency(d, w, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), keyCodes(d, argv + 6, argc - 6));
    else if (std::strcmp(mode, "steady") == 0 && argc >= 5)
        status = steady(d, std::atof(argv[3]), keyCodes(d, argv + 4, argc - 4));
    else if (std::strcmp(mode, "drag") == 0 && argc == 8)
        status = drag(d, w, std::atof(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]),
                      std::atoi(argv[7]));
    else
        status = usage();
    XCloseDisplay(d);
    return status;
}
