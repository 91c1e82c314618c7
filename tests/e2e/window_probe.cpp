// A small program of the machine for the window test: four coloured quarters
// and a yellow bottom band at known places, every key it receives written to
// standard output in hex, "p" recolours the top-left quarter through the colour
// ports and pauses for three seconds, "e" makes a failing call (so the error
// report runs in the window), Escape ends it.
#include <cstdio>

#include "host/sdl/sdl_host.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/run_program.h"

namespace {

void fillRect(platform::Machine& m, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
    m.drawLine(x1, y1, x2, y2, colour, platform::solidStyle, platform::filledBoxKind);
}

void say(const char* line) {
    std::puts(line);
    std::fflush(stdout);
}

void run(platform::Machine& m) {
    m.setScreenMode(platform::graphicsMode);
    m.setPalette(1, 63);             // red
    m.setPalette(2, 63 * 256);       // green
    m.setPalette(3, 63 * 65536);     // blue
    m.setPalette(4, 63 * 65793);     // white
    m.setPalette(5, 63 + 63 * 256);  // yellow
    fillRect(m, 0, 0, 159, 99, 1);
    fillRect(m, 160, 0, 319, 99, 2);
    fillRect(m, 0, 100, 159, 199, 3);
    fillRect(m, 160, 100, 319, 199, 4);
    fillRect(m, 0, 196, 319, 199, 5);
    say("ready");
    for (;;) {
        platform::KeyString key = m.pollKey();
        if (key.empty()) continue;
        std::string hex;
        for (unsigned char c : key) {
            char byte[4];
            std::snprintf(byte, sizeof byte, "%s%02x", hex.empty() ? "" : " ", c);
            hex += byte;
        }
        say(("key " + hex).c_str());
        if (key == platform::keys::characterKey(platform::keys::escape)) return;
        if (key == "e") m.setPalette(1, 64);  // red 64: refused
        if (key == "p") {
            m.dacWrite(platform::dacWriteIndexPort, 1);  // entry 1 becomes cyan, no pixel drawn
            for (uint8_t c : {0, 63, 63}) m.dacWrite(platform::dacDataPort, c);
            say("pause");
            m.countLoop(600'000);
            say("pause done");
        }
    }
}

}  // namespace

int main() {
    host::SdlHost host;
    platform::Machine m(host, "PROBE   ");
    platform::RunOutcome outcome = platform::runProgram(m, run);
    say(outcome.kind == platform::RunEnd::closed   ? "closed"
        : outcome.kind == platform::RunEnd::normal ? "ended"
                                                   : "failed");
    return outcome.status;
}
