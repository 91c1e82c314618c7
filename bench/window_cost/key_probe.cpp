// A frame loop of the tile game's shape for timing keys in a window: each
// frame reads one key, answers it by recolouring the block at the picture's
// top left, rotates 32 colours through the colour ports (128 writes) and
// waits out its 40 ms. Every key read is written to standard output as "read
// NS" (the monotonic clock, as key_sender reads it), before the frame draws
// its answer. Escape ends it.
#include <time.h>

#include <cstdio>

#include "host/sdl/sdl_host.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/run_program.h"

namespace {

constexpr int firstCycled = 224, cycledCount = 32;
constexpr int16_t blockColours[2] = {1, 2};

long long monotonicNs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1'000'000'000LL + t.tv_nsec;
}

void run(platform::Machine& m) {
    m.setScreenMode(13);
    m.setPalette(blockColours[0], 63);        // red
    m.setPalette(blockColours[1], 63 * 256);  // green
    for (int i = 0; i < cycledCount; ++i) m.setPalette(int16_t(firstCycled + i), 2 * i * 65793);
    // Water along the bottom, as the game's cycled colours are.
    for (int x = 0; x < platform::screenWidth; ++x)
        m.drawLine(int16_t(x), 160, int16_t(x), 199, int16_t(firstCycled + x % cycledCount), platform::solidStyle,
                   platform::lineKind);
    int shown = 0;
    m.drawLine(0, 0, 39, 39, blockColours[shown], platform::solidStyle, platform::filledBoxKind);
    for (int turn = 0;; ++turn) {
        const platform::KeyString key = m.pollKey();
        if (key == platform::KeyString(1, platform::keys::escape)) return;
        if (!key.empty()) {
            std::printf("read %lld\n", monotonicNs());
            std::fflush(stdout);
            shown = 1 - shown;
            m.drawLine(0, 0, 39, 39, blockColours[shown], platform::solidStyle, platform::filledBoxKind);
        }
        m.dacWrite(0x3C8, firstCycled);
        for (int i = 0; i < cycledCount; ++i)
            for (int c = 0; c < 3; ++c) m.dacWrite(0x3C9, uint8_t(2 * ((i + turn) % cycledCount)));
        m.paceFrame();
    }
}

}  // namespace

int main() {
    host::SdlHost host;
    platform::Machine m(host, "KEYPROBE");
    return platform::runProgram(m, run).status;
}
