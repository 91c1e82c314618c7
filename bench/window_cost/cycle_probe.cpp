// The window's cost under a worst case of colour cycling: the whole picture in
// colours 224..255, the 32 entries rotated through the colour ports every frame
// (so every frame is presented anew). Escape or closing the window ends it.
#include "fief/world_format.h"
#include "host/sdl/sdl_host.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/run_program.h"

namespace {

using fief::cycledColours;
using fief::firstCycled;

void run(platform::Machine& m) {
    m.setScreenMode(platform::graphicsMode);
    for (int i = 0; i < cycledColours; ++i) m.setPalette(int16_t(firstCycled + i), 2 * i * 65793);  // a grey ramp
    for (int y = 0; y < platform::screenHeight; ++y)
        for (int x = 0; x < platform::screenWidth; ++x)
            m.plotPoint(int16_t(x), int16_t(y), int16_t(firstCycled + (x + y) % cycledColours));
    for (int turn = 0;; ++turn) {
        if (m.pollKey() == platform::KeyString(1, platform::keys::escape)) return;
        m.dacWrite(platform::dacWriteIndexPort, firstCycled);
        for (int i = 0; i < cycledColours; ++i) {
            int level = 2 * ((i + turn) % cycledColours);
            for (int c = 0; c < 3; ++c) m.dacWrite(platform::dacDataPort, uint8_t(level));
        }
        m.paceFrame();
    }
}

}  // namespace

int main() {
    host::SdlHost host;
    platform::Machine m(host, "CYCLE   ");
    return platform::runProgram(m, run).status;
}
