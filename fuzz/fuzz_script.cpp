// The actor script machine and the dialogue box on one script of any bytes:
// the actors of a small map of any cells run it (and the script it may switch
// to) frame after frame, with keys from the input for the player and for the
// box. Input: the map, the script and the keys, cut by the separator line.
// The map part fills cells (2, 2) … (9, 9) column by column, four bytes a
// cell: kind (modulo 12), tile, argA and argB (signed). An actor's argA
// picks script 0 or 1, which both hold the input's script.
#include <array>
#include <memory>

#include "fief/fief_state.h"
#include "fief/frame_loop.h"
#include "fief/playfield.h"
#include "fief/world.h"
#include "fuzz_parts.h"
#include "platform/keys.h"

namespace {

namespace keys = platform::keys;
using fief::FiefState;

constexpr int frames = 100;
constexpr int keyRequests = 200;
constexpr int areaLeft = 2, areaTop = 2, areaSize = 8;

const std::array<platform::KeyString, 12> keyTable{
    "",
    keys::extendedKey(keys::cursorUp),
    keys::extendedKey(keys::cursorDown),
    keys::extendedKey(keys::cursorLeft),
    keys::extendedKey(keys::cursorRight),
    "8",
    "6",  // fire
    keys::characterKey(keys::enter),
    " ",
    "1",
    "2",
    "3",  // dialogue choices
};

void put(FiefState& s, int x, int y, fief::CellValues v) {
    for (int p = 0; p < 4; ++p) fief::mapValue(s, p, x, y) = v[p];
}

// A floor inside a ring of walls, every tile a 10 × 10 block of its own colour.
void blankWorld(FiefState& s) {
    for (int x = -1; x <= fief::playfieldColumns; ++x)
        for (int y = -1; y <= fief::playfieldRows; ++y) {
            const bool ring = x < 0 || x >= fief::playfieldColumns || y < 0 || y >= fief::playfieldRows;
            put(s, x, y, ring ? fief::CellValues{fief::wall, 2, 0, 0} : fief::CellValues{fief::floor, 1, 0, 0});
        }
    for (int n = 0; n < fief::tileCount; ++n) {
        auto* block = reinterpret_cast<uint8_t*>(&s.tileImages[fief::tileStart(n)]);
        block[0] = 80, block[1] = 0, block[2] = 10, block[3] = 0;  // 80 bits wide, 10 rows
        for (int i = 0; i < fief::pixelsPerTile; ++i) block[4 + i] = uint8_t(n);
    }
}

void layArea(FiefState& s, std::string_view bytes) {
    put(s, 5, 5, {fief::actor, 30, 0, 1});  // at least one actor
    for (size_t cell = 0; cell < size_t(areaSize * areaSize) && 4 * cell + 3 < bytes.size(); ++cell) {
        const auto* b = reinterpret_cast<const uint8_t*>(bytes.data() + 4 * cell);
        const int16_t kind = int16_t(b[0] % 12);
        const int16_t argA = kind == fief::actor ? int16_t(b[2] % 2) : int16_t(int8_t(b[2]));
        put(s, areaLeft + int(cell) / areaSize, areaTop + int(cell) % areaSize, {kind, b[1], argA, int8_t(b[3])});
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string_view> parts = fuzzing::splitParts(data, size, 3);
    fuzzing::KeyFeedHost host(parts.size() > 2 ? parts[2] : "", keyTable, keyRequests);
    platform::Machine m{host, "FIEF    "};
    auto s = std::make_unique<FiefState>();
    blankWorld(*s);
    layArea(*s, parts[0]);
    const platform::Text script(parts.size() > 1 ? parts[1] : "");
    s->scripts[0] = script;
    s->scripts[1] = script;
    try {
        fief::placePlayerAtStart(*s);
        fief::registerActors(*s);
        m.setScreenMode(platform::graphicsMode);
        fief::drawPlayfield(m, *s);
        for (int frame = 0; frame < frames && !s->exitRequested; ++frame) fief::runFrame(m, *s);
    } catch (const platform::MachineError&) {
        // refused by the machine: the program would end through the error report
    } catch (const platform::RunEnd&) {
        // the keys ran out, the game was quit, or Escape stopped it
    }
    return 0;
}
