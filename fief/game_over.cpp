// The game-over screen: GAME OVER lettered in colour 223, brightened to white,
// then everything else and finally the lettering faded to black.
#include "fief/game_over.h"

#include <array>

#include "fief/palette.h"

namespace fief {

namespace {

// G, A, M, E on pixel rows 50–88, then O, V, E, R on rows 98–136; the turtle's
// position carries on from one letter to the next.
constexpr std::array<const char*, 8> lettering = {
    "BM92,50C223BR2R18F2D2G2L12G2D22F2R6E2U12E2R2F2D18G2L18H2U34E2BDP223,223",
    "BD37BR32R2E2U12E2R6F2D12F2R2E2U34H2L18G2D34F2BR6BU22R6E2U6H2L6G2D6F2BDP223,223",
    "BD21BR26R2E2U28E2R6F2D12F2R2E2U12E2R6F2D28F2R2E2U34H2L34G2D34F2BUP223,223",
    "BDBR48R18E2U2H2L12H2U6E2R12E2U2H2L12H2U6E2R12E2U2H2L18G2D34F2BUP223,223",
    "BL104BD11G2D34F2R18E2U34H2L18BF6R6F2D22G2L6H2U22E2BUP223,223",
    "BU5BR26R2F2D28E10U18E2R2F2D22G14L6H2U34E2BDP223,223",
    "BD37BR32R18E2U2H2L12H2U6E2R12E2U2H2L12H2U6E2R12E2U2H2L18G2D34F2BUP223,223",
    "BDBR32H2U34E2R18F2D18G2L10F12D2G2L2H12D10G2L2BR6BU22R6E2U6H2L6G2D6F2BDP223,223",
};

constexpr uint8_t letteringColour = 223;
constexpr int brightest = 63;                // a colour component's top value
constexpr int fullScale = 64, fadeStep = 4;  // the rest fades by 4/64 a step, with no pause between
constexpr int letteringFadePause = 2001;     // counting steps after each of the lettering's 64 fade steps

// One step of colour 223 toward white, read back through the ports; false
// once it is white (that pass writes it unchanged).
bool brightenLettering(platform::Machine& m) {
    bool changed = false;
    m.dacWrite(platform::dacReadIndexPort, letteringColour);
    std::array<uint8_t, 3> rgb{};
    for (uint8_t& component : rgb) {
        component = m.dacRead(platform::dacDataPort);
        if (component < brightest) {
            ++component;
            changed = true;
        }
    }
    m.dacWrite(platform::dacWriteIndexPort, letteringColour);
    for (uint8_t component : rgb) m.dacWrite(platform::dacDataPort, component);
    return changed;
}

// Every entry but the lettering's at f/64 of its stored world colour.
void fadeRest(platform::Machine& m, const FiefState& s, int f) {
    for (int g = 0; g < 256; ++g) {
        if (g == letteringColour) continue;
        m.dacWrite(platform::dacWriteIndexPort, uint8_t(g));
        for (int c = 0; c < 3; ++c)
            m.dacWrite(platform::dacDataPort, uint8_t(s.worldPalette[g + 256 * c] * f / fullScale));
    }
}

}  // namespace

void runGameOver(platform::Machine& m, FiefState& s) {
    for (const char* letter : lettering) m.runTurtle(letter);
    for (bool changed = true; changed;) {
        changed = brightenLettering(m);
        cyclePaletteAndWait(m, s);
    }
    waitForKeyCycling(m, s);
    for (int f = fullScale; f >= 0; f -= fadeStep) fadeRest(m, s, f);
    for (int f = brightest; f >= 0; --f) {
        m.dacWrite(platform::dacWriteIndexPort, letteringColour);
        for (int c = 0; c < 3; ++c) m.dacWrite(platform::dacDataPort, uint8_t(f));
        m.countLoop(letteringFadePause);
    }
    m.endProgram();
}

}  // namespace fief
