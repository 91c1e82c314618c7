// Actor scripts from a world: any bytes, run by three actors (two sharing a
// script) for some frames with the player walking and answering the dialogue
// box, never leave a table, never hang, and end the run only through the
// engine's own reports.
#include <string>

#include "fief/fief.h"
#include "fief/frame_loop.h"
#include "fief/playfield.h"
#include "fief/world.h"
#include "platform/keys.h"
#include "support/test_host.h"

namespace {

constexpr int frames = 40;

void layWorld(fief::FiefState& s, const uint8_t* data, size_t size) {
    for (int x = -1; x <= 32; ++x) {
        for (int y = -1; y <= 20; ++y) {
            const bool ring = x < 0 || x > 31 || y < 0 || y > 19;
            fief::mapValue(s, fief::kindPlane, x, y) = ring ? fief::wall : fief::floor;
            fief::mapValue(s, fief::tilePlane, x, y) = int16_t(ring ? 2 : 1);
        }
    }
    for (int n = 0; n < fief::tileCount; ++n) {
        auto* block = reinterpret_cast<uint8_t*>(&s.tileImages[fief::tileStart(n)]);
        block[0] = 80, block[2] = 10;
    }
    const auto put = [&](int x, int y, int16_t kind, int16_t argA, int16_t argB) {
        fief::mapValue(s, fief::kindPlane, x, y) = kind;
        fief::mapValue(s, fief::argAPlane, x, y) = argA;
        fief::mapValue(s, fief::argBPlane, x, y) = argB;
    };
    put(5, 5, fief::actor, 1, 1);
    put(9, 3, fief::actor, 1, 1);
    put(12, 8, fief::actor, 2, 1);
    put(6, 5, fief::pushable, 0, 1);
    put(7, 7, fief::breakable, 0, 1);
    put(3, 1, fief::pickup, 3, 1);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    s.scripts[1] = bytes;
    s.scripts[2] = std::string(bytes.rbegin(), bytes.rend());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace keys = platform::keys;
    testing_support::TestHost host;
    host.idleAllowed = 0;  // a box still waiting when the keys are used up ends the run
    for (int i = 0; i < 3 * frames; ++i) {
        host.keys.push_back(i % 3 == 0 ? keys::extendedKey(keys::cursorRight) : platform::Text(1, char('1' + i % 9)));
    }
    platform::Machine m(host, fief::moduleName);
    fief::FiefState s;
    layWorld(s, data, size);
    try {
        fief::placePlayerAtStart(s);
        fief::registerActors(s);
        m.setScreenMode(platform::graphicsMode);
        fief::drawPlayfield(m, s);
        for (int f = 0; f < frames && !s.exitRequested; ++f) fief::runFrame(m, s);
    } catch (const platform::RunEnd&) {
    } catch (const platform::MachineError& error) {
        // the reports a world may earn: a counter past 16 bits, a mover let
        // into the ring by a script that opened it
        if (error.message != platform::msg::overflow && error.detail.find("off the screen") == std::string::npos) {
            abort();
        }
    }
    return 0;
}
