// Colour cycling through the ports, the fade in from black, and the modal
// screens' key wait.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "fief/palette.h"
#include "world_fixture.h"

namespace {

using namespace fief;

// Stored colour n: red n % 64, green (n + 1) % 64, blue (n + 2) % 64, all distinct within a group.
void storeColours(FiefState& s) {
    for (int n = 0; n < 256; ++n)
        for (int c = 0; c < 3; ++c) s.worldPalette[n + 256 * c] = int16_t((n + c) % 64);
}

using Colour = std::array<int, 3>;

Colour stored(const FiefState& s, int n) {
    return {s.worldPalette[n], s.worldPalette[n + 256], s.worldPalette[n + 512]};
}

Colour shownBy(const platform::Machine& m, int n) {
    const platform::PaletteEntry e = m.colourTable().entry(n);
    return {e.red, e.green, e.blue};
}

struct PaletteTest : ::testing::Test, testing_support::ScreenFixture {
    FiefState s;
    PaletteTest() { storeColours(s); }
    Colour shown(int n) const { return shownBy(m, n); }
};

TEST_F(PaletteTest, EachStepRotatesTheFourGroupsAndEightStepsComeBackToTheStoredOrder) {
    fadeIn(m, s);
    const auto before = m.colourTable().rgb;
    for (int step = 1; step <= 8; ++step) {
        cyclePalette(m, s);
        // At phase p entry b + j shows stored colour b + (j + p) mod 8.
        const int p = step - 1;
        for (int b = 224; b < 256; b += 8)
            for (int j = 0; j < 8; ++j) ASSERT_EQ(shown(b + j), stored(s, b + (j + p) % 8)) << "step " << step;
        for (int n = 0; n < 224; ++n) ASSERT_EQ(shown(n), stored(s, n)) << "entry " << n << " is not cycled";
    }
    EXPECT_EQ(s.palettePhase, 0);
    cyclePalette(m, s);  // phase 0 again: the stored order
    EXPECT_EQ(m.colourTable().rgb, before);

    s.palettePhase = 3;
    cyclePalette(m, s);
    EXPECT_EQ(shown(229), stored(s, 224));
    EXPECT_EQ(s.palettePhase, 4);
}

TEST_F(PaletteTest, AComponentOf63IsRaisedThroughTheSeventeenLevels) {
    struct Recorder : testing_support::TestHost {
        std::vector<int> levels;
        void timePassed(platform::Machine& m) override {
            const platform::ColourTable& t = m.colourTable();
            // Just after the red of entry 10 was written through the data port.
            if (t.writeIndex == 10 && t.writeStep == 1) levels.push_back(t.rgb[30]);
        }
    } recorder;
    platform::Machine machine(recorder, fief::moduleName);
    machine.setScreenMode(platform::graphicsMode);
    s.worldPalette[10] = 63;
    fadeIn(machine, s);
    EXPECT_EQ(recorder.levels, (std::vector<int>{0, 3, 7, 11, 15, 19, 23, 27, 31, 35, 39, 43, 47, 51, 55, 59, 63}));
    for (int n = 0; n < 256; ++n) ASSERT_EQ(shownBy(machine, n), stored(s, n));
}

TEST_F(PaletteTest, TheKeyWaitCyclesOnceForEveryPollIncludingTheOneThatBringsTheKey) {
    struct LateKeys : testing_support::TestHost {
        int emptyPolls = 5;
        void keyWanted(platform::Machine& m) override {
            if (emptyPolls-- > 0) return;
            m.pressKey("x");
        }
    } late;
    platform::Machine machine(late, fief::moduleName);
    machine.setScreenMode(platform::graphicsMode);
    EXPECT_EQ(waitForKeyCycling(machine, s), "x");
    EXPECT_EQ(s.palettePhase, 6);  // five empty polls, then the one with the key
}

}  // namespace
