// The game-over screen: the lettering, colour 223 brightened to white one
// step a pass, the fade of the rest from the stored world colours, the
// lettering's own fade, and the black table the run ends on.
#include <gtest/gtest.h>

#include <array>

#include "fief/game_over.h"
#include "fief/palette.h"
#include "script_fixture.h"

namespace {

using namespace script_testing;

constexpr int lettering = 223;

// The eight letters G A M E / O V E R, as the platform's turtle draws them.
constexpr std::array<const char*, 8> letters = {
    "BM92,50C223BR2R18F2D2G2L12G2D22F2R6E2U12E2R2F2D18G2L18H2U34E2BDP223,223",
    "BD37BR32R2E2U12E2R6F2D12F2R2E2U34H2L18G2D34F2BR6BU22R6E2U6H2L6G2D6F2BDP223,223",
    "BD21BR26R2E2U28E2R6F2D12F2R2E2U12E2R6F2D28F2R2E2U34H2L34G2D34F2BUP223,223",
    "BDBR48R18E2U2H2L12H2U6E2R12E2U2H2L12H2U6E2R12E2U2H2L18G2D34F2BUP223,223",
    "BL104BD11G2D34F2R18E2U34H2L18BF6R6F2D22G2L6H2U22E2BUP223,223",
    "BU5BR26R2F2D28E10U18E2R2F2D22G14L6H2U34E2BDP223,223",
    "BD37BR32R18E2U2H2L12H2U6E2R12E2U2H2L12H2U6E2R12E2U2H2L18G2D34F2BUP223,223",
    "BDBR32H2U34E2R18F2D18G2L10F12D2G2L2H12D10G2L2BR6BU22R6E2U6H2L6G2D6F2BDP223,223",
};

// Watches the colour table at every moment machine time moves after the key:
// the lettering is white while anything else still shows a colour.
struct FadeHost : RecordingHost {
    bool keyTaken = false;
    bool letteringAlone = true;  // white lettering, or everything else black
    bool restFadedFromStore = false;
    std::array<uint8_t, 3> stored230{};
    bool cycledAtKey = false;  // entry 230 showed another entry's stored colour when the key came
    void keyWanted(platform::Machine& m) override {
        if (!keys.empty()) {
            keyTaken = true;
            const platform::PaletteEntry e = m.colourTable().entry(230);
            cycledAtKey = e.red != stored230[0] || e.green != stored230[1] || e.blue != stored230[2];
        }
        RecordingHost::keyWanted(m);
    }
    void timePassed(platform::Machine& m) override {
        RecordingHost::timePassed(m);
        if (!keyTaken) return;
        const auto& table = m.colourTable();
        const platform::PaletteEntry l = table.entry(lettering);
        if (l.red != 63 || l.green != 63 || l.blue != 63) {
            for (int i = 0; i < 768; ++i)
                if (i / 3 != lettering && table.rgb[i] != 0) letteringAlone = false;
        }
        const platform::PaletteEntry e = table.entry(230);
        if (e.red == stored230[0] && e.green == stored230[1] && e.blue == stored230[2]) restFadedFromStore = true;
    }
};

struct GameOver {
    FadeHost host;
    platform::Machine m{host, fief::moduleName};
    FiefState s;

    GameOver() {
        blankWorld(s);
        // a world palette of its own: entry n is (n, 2n, 3n) mod 64
        for (int n = 0; n < 256; ++n)
            for (int c = 0; c < 3; ++c) s.worldPalette[n + 256 * c] = int16_t((n * (c + 1)) % 64);
        host.stored230 = {uint8_t(230 % 64), uint8_t(460 % 64), uint8_t(690 % 64)};
        fief::placePlayerAtStart(s);
        fief::registerActors(s);
        m.setScreenMode(platform::graphicsMode);
        fief::drawPlayfield(m, s);
        fief::fadeIn(m, s);
        for (int i = 0; i < 3; ++i) fief::cyclePalette(m, s);  // the cycled entries show other colours now
    }

    void setLettering(uint8_t r, uint8_t g, uint8_t b) {
        m.dacWrite(platform::dacWriteIndexPort, lettering);
        for (uint8_t v : {r, g, b}) m.dacWrite(platform::dacDataPort, v);
    }

    // Runs the screen with one key for its wait; how the run ended.
    platform::RunEnd::Kind run() {
        host.keys = {"x"};
        try {
            fief::runGameOver(m, s);
        } catch (const platform::RunEnd& end) {
            return end.kind;
        }
        return platform::RunEnd::error;
    }
};

TEST(GameOver, LetteringInColour223) {
    GameOver g;
    const platform::IndexedScreen before = g.m.picture();
    ASSERT_EQ(g.run(), platform::RunEnd::normal);

    testing_support::TestHost host;
    platform::Machine fresh(host, "FRESH   ");
    fresh.setScreenMode(platform::graphicsMode);
    for (const char* letter : letters) fresh.runTurtle(letter);

    int painted = 0;
    for (int y = 0; y < platform::screenHeight; ++y) {
        for (int x = 0; x < platform::screenWidth; ++x) {
            const int i = y * platform::screenWidth + x;
            if (fresh.picture()[i] == lettering) {
                ++painted;
                ASSERT_EQ(g.m.picture()[i], lettering) << x << "," << y;
                // between columns 92 and 226, on the rows of GAME or of OVER
                EXPECT_TRUE(x >= 92 && x <= 226 && ((y >= 50 && y <= 88) || (y >= 98 && y <= 136))) << x << "," << y;
            } else {
                ASSERT_EQ(g.m.picture()[i], before[i]) << x << "," << y;
            }
        }
    }
    EXPECT_GT(painted, 2000);  // filled letters, not outlines only
}

TEST(GameOver, BrighteningTakesOnePassMoreThanTheStepsToWhite) {
    // the phase the key wait alone moves on
    GameOver w;
    const int16_t phase = w.s.palettePhase;
    w.host.keys = {"x"};
    fief::waitForKeyCycling(w.m, w.s);
    const int keyWaitTurns = (w.s.palettePhase - phase + 8) % 8;

    struct Case {
        uint8_t r, g, b;
        int passes;
    };
    for (const Case& c : {Case{63, 63, 63, 1}, Case{60, 61, 63, 4}, Case{57, 63, 62, 7}}) {
        SCOPED_TRACE(testing::Message() << int(c.r) << "," << int(c.g) << "," << int(c.b));
        GameOver g;
        g.setLettering(c.r, c.g, c.b);
        const int16_t start = g.s.palettePhase;
        g.run();
        EXPECT_EQ((g.s.palettePhase - start - keyWaitTurns + 16) % 8, c.passes);
    }
}

TEST(GameOver, FadesEndOnABlackTable) {
    GameOver g;
    g.setLettering(11, 20, 30);
    ASSERT_EQ(g.run(), platform::RunEnd::normal);
    EXPECT_TRUE(g.host.letteringAlone);
    ASSERT_TRUE(g.host.cycledAtKey);
    EXPECT_TRUE(g.host.restFadedFromStore);
    for (int i = 0; i < 768; ++i) EXPECT_EQ(g.m.colourTable().rgb[i], 0) << i;
}

}  // namespace
