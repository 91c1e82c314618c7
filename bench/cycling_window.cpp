// A window program for measuring presentation from outside: a full screen of
// colours 224–255 whose table entries turn by one every 40 ms frame through
// the colour ports, as fief's cycling does, so every frame is presented anew.
// Its CPU time is what 25 presentations a second cost. Escape ends it.
#include "host/sdl/sdl_host.h"
#include "platform/machine.h"
#include "platform/run_program.h"

namespace {

constexpr int firstCycled = 224, cycledCount = 32;
constexpr int stripeWidth = 10;  // 32 stripes across the 320 columns

void run(platform::Machine& m) {
    m.setScreenMode(13);
    for (int i = 0; i < cycledCount; ++i)
        m.drawLine(int16_t(i * stripeWidth), 0, int16_t(i * stripeWidth + stripeWidth - 1), platform::screenHeight - 1,
                   int16_t(firstCycled + i), -1, platform::filledBoxKind);
    for (int turn = 0;; turn = (turn + 1) % cycledCount) {
        if (m.pollKey() == "\x1b") return;
        m.dacWrite(0x3C8, firstCycled);
        for (int i = 0; i < cycledCount; ++i) {
            const uint8_t level = uint8_t((i + turn) % cycledCount * 2);  // 0..62
            for (uint8_t component : {level, uint8_t(63 - level), uint8_t(level / 2)}) m.dacWrite(0x3C9, component);
        }
        m.paceFrame();
    }
}

}  // namespace

int main() {
    host::SdlHost host;
    platform::Machine m(host, "CYCLING ");
    return platform::runProgram(m, run).status;
}
