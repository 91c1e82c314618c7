// Turtle strings as the programs draw with them, from a pen anywhere on the
// screen and inside a viewport when the first byte asks for one: any string
// either draws or is refused with a message.
#include <algorithm>

#include "fuzz_input.h"

namespace {
// A move may cross the whole 16-bit plane and a fill may cover the screen;
// the bound keeps one input to a few hundred of those.
constexpr size_t maxCommandBytes = 2048;

int16_t at(const uint8_t* data, size_t i) { return int16_t(data[i] | data[i + 1] << 8); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 9) return 0;
    fuzzing::FuzzMachine fuzz;
    platform::Machine& m = fuzz.m;
    m.setScreenMode(platform::graphicsMode);
    // Byte 0: bit 0 a viewport from the corners in bytes 1..8 (the programs
    // clip to one; bit 2 makes it absolute), bit 1 a start point from bytes
    // 1..4 instead. A viewport the machine refuses leaves the whole screen.
    try {
        if (data[0] & 1) {
            m.setViewport(int16_t(data[1] % 320), int16_t(data[3] % 200), int16_t(data[5] % 320),
                          int16_t(data[7] % 200), -1, -1, int16_t(data[0] >> 2 & 1));
        } else if (data[0] & 2) {
            m.runTurtle("BM" + std::to_string(at(data, 1)) + "," + std::to_string(at(data, 3)));
        }
    } catch (const platform::MachineError&) {
    }
    try {
        const size_t length = std::min(size - 9, maxCommandBytes);
        m.runTurtle(platform::Text(reinterpret_cast<const char*>(data + 9), length));
    } catch (const platform::MachineError&) {
    }
    return 0;
}
