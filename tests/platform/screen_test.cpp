// The screen mode, clearing, and the colour table reached through setPalette
// and the colour ports.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "support/test_host.h"

namespace platform {
// Found by argument lookup from the assertions below.
bool operator==(PaletteEntry a, PaletteEntry b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }
// GoogleTest finds this by argument lookup, so it must stay in the entry's namespace. The casts
// make the components print as numbers even if their type is character-sized.
void PrintTo(PaletteEntry e, std::ostream* os) {
    *os << "(" << int(e.red) << ", " << int(e.green) << ", " << int(e.blue) << ")";
}
}  // namespace platform

namespace {

using platform::MachineInternals;
using platform::HostAccess;

using testing_support::errorOf;

using platform::PaletteEntry;
namespace msg = platform::msg;

// Reads entries through the public colour table, so the same check serves changes made by
// setPalette and by the ports.
struct ScreenTest : ::testing::Test, testing_support::ScreenFixture {
    PaletteEntry entry(int i) const { return m.colourTable().entry(i); }
};

TEST_F(ScreenTest, DefaultTableFollowsItsRule) {
    // Components run from 0 to 63, not to 255. The neighbours 31 and 32, and 223 and 224, are
    // sampled on both sides because the colours do not continue from one to the next.
    const struct {
        int index;
        PaletteEntry colour;
    } cases[] = {
        {0, {0, 0, 0}},     {1, {0, 0, 42}},     {6, {42, 21, 0}},    {7, {42, 42, 42}},
        {14, {63, 63, 21}}, {15, {63, 63, 63}},  {20, {14, 14, 14}},  {31, {63, 63, 63}},
        {32, {0, 0, 63}},   {40, {63, 0, 0}},    {44, {63, 63, 0}},   {55, {0, 16, 63}},
        {223, {8, 10, 16}}, {224, {11, 11, 16}}, {247, {11, 12, 16}}, {250, {0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(entry(c.index), c.colour) << "entry " << c.index;
}

TEST_F(ScreenTest, ModeSwitchResetsPictureTableAndState) {
    // Pixel 1234 is row 3, column 274 (3 * 320 + 274), outside the viewport set below. It must
    // still become 0, since a mode switch clears the whole picture, unlike clearScreen under a
    // viewport.
    MachineInternals::screen(m)[1234] = 9;
    m.setPalette(15, 0);
    m.setViewport(10, 10, 20, 20, -1, -1, 0);
    MachineInternals::text(m).row = 7;
    m.setScreenMode(platform::graphicsMode);
    EXPECT_EQ(m.picture()[1234], 0);
    EXPECT_EQ(entry(15), (PaletteEntry{63, 63, 63}));
    EXPECT_EQ(m.textState().row, 1);
    EXPECT_EQ(m.textState().colour, 15);
    EXPECT_EQ(m.graphicsState().right, 319);
    EXPECT_EQ(m.graphicsState().originX, 0);
    // The last point goes to the middle of the 320 by 200 screen.
    EXPECT_EQ(m.graphicsState().lastX, 160);
    EXPECT_EQ(m.graphicsState().lastY, 100);
    EXPECT_TRUE(m.isModeSet());
}

TEST_F(ScreenTest, OnlyMode13Exists) {
    MachineInternals::screen(m)[5] = 3;
    // The refusal must come before any reset: the pixel set above keeps its value.
    EXPECT_EQ(errorOf([&] { m.setScreenMode(12); }), msg::illegalFunctionCall);
    EXPECT_EQ(m.picture()[5], 3);
}

TEST_F(ScreenTest, SetPaletteAcceptsOnlyThreeSixBitFields) {
    // A packed colour is red + 256 * green + 65536 * blue, each at most 63, so 4128768 is 63 *
    // 65536, pure blue. The value -1 leaves the entry alone, while -2 is an error. Index 261
    // reaches entry 5, because 261 - 256 = 5.
    const struct {
        int16_t index;
        int32_t packed;
        PaletteEntry expected;  // entry 5 afterwards
        const char* error;
    } cases[] = {
        {5, -1, {1, 2, 3}, nullptr},
        {5, 63, {63, 0, 0}, nullptr},
        {5, 63 * 256, {0, 63, 0}, nullptr},
        {5, 4128768, {0, 0, 63}, nullptr},
        {261, 1 + 2 * 256 + 3 * 65536 + 1, {2, 2, 3}, nullptr},  // only the low 8 bits of the index count
        {5, 64, {1, 2, 3}, msg::illegalFunctionCall},
        {5, 64 * 256, {1, 2, 3}, msg::illegalFunctionCall},
        {5, 64 * 65536, {1, 2, 3}, msg::illegalFunctionCall},
        {5, -2, {1, 2, 3}, msg::illegalFunctionCall},
    };
    for (const auto& c : cases) {
        // Puts entry 5 back to {1, 2, 3} before each case, so a refused or ignored colour shows as
        // exactly that.
        m.setPalette(5, 1 + 2 * 256 + 3 * 65536);
        const std::string error = errorOf([&] { m.setPalette(c.index, c.packed); });
        EXPECT_EQ(error, c.error ? c.error : "no error") << "packed " << c.packed;
        EXPECT_EQ(entry(5), c.expected) << "packed " << c.packed;
    }
}

TEST_F(ScreenTest, PortWritesFillEntriesComponentByComponentAndWrap) {
    // One index write serves six data writes: three fill entry 255, then the index wraps and the
    // next three fill entry 0.
    m.dacWrite(platform::dacWriteIndexPort, 255);
    for (uint8_t v : {1, 2, 3, 4, 5, 0xFF}) m.dacWrite(platform::dacDataPort, v);
    EXPECT_EQ(entry(255), (PaletteEntry{1, 2, 3}));
    EXPECT_EQ(entry(0), (PaletteEntry{4, 5, 63}));  // only the low six bits of 0xFF
}

TEST_F(ScreenTest, NewWriteIndexRestartsAtRed) {
    m.dacWrite(platform::dacWriteIndexPort, 32);
    m.dacWrite(platform::dacDataPort, 7);
    m.dacWrite(platform::dacDataPort, 8);
    // Entry 32 has only red and green so far. The new index drops the unfinished triple, so the 9
    // becomes the red of entry 41 and not the blue of entry 32.
    m.dacWrite(platform::dacWriteIndexPort, 41);
    m.dacWrite(platform::dacDataPort, 9);
    EXPECT_EQ(entry(32), (PaletteEntry{7, 8, 63}));  // blue kept from the default table
    EXPECT_EQ(entry(41), (PaletteEntry{9, 16, 0}));
}

TEST_F(ScreenTest, PortReadsWalkRedGreenBlueThenTheNextEntry) {
    m.dacWrite(platform::dacReadIndexPort, 223);
    // Reading has its own index port but steps like writing: after three components the fourth
    // read comes from the next entry.
    const uint8_t expected[] = {8, 10, 16, 11};  // entry 223, then red of 224
    for (uint8_t v : expected) EXPECT_EQ(m.dacRead(platform::dacDataPort), v);
}

TEST_F(ScreenTest, TableChangeRecoloursWithoutTouchingPixels) {
    m.plotPoint(3, 4, 223);
    const platform::IndexedScreen before = m.picture();
    // Cleared by hand so that the check below sees only the port writes, not the plotted point. A
    // single component is enough to raise the flag; it does not wait for green and blue.
    HostAccess::pictureChanged(m) = false;
    m.dacWrite(platform::dacWriteIndexPort, 223);
    m.dacWrite(platform::dacDataPort, 63);
    EXPECT_TRUE(HostAccess::pictureChanged(m));
    EXPECT_EQ(m.picture(), before);
    HostAccess::pictureChanged(m) = false;
    m.setPalette(223, 0);
    EXPECT_TRUE(HostAccess::pictureChanged(m));
    EXPECT_EQ(m.picture(), before);
}

TEST_F(ScreenTest, ClearScreenClearsAllAndHomesTheCursor) {
    MachineInternals::screen(m).fill(9);
    // Home is the top row of the text window, not row 1, so the cursor must end at row 3.
    MachineInternals::text(m).windowTop = 3;
    MachineInternals::text(m).row = 10, MachineInternals::text(m).column = 5;
    MachineInternals::graphics(m).lastX = 7;
    m.clearScreen();
    EXPECT_EQ(std::count(m.picture().begin(), m.picture().end(), 0), 64000);
    EXPECT_EQ(m.textState().row, 3);
    EXPECT_EQ(m.textState().column, 1);
    EXPECT_EQ(m.graphicsState().lastX, 160);
    EXPECT_EQ(m.graphicsState().lastY, 100);
    // Clearing leaves the colour table as it was.
    EXPECT_EQ(entry(15), (PaletteEntry{63, 63, 63}));
}

TEST_F(ScreenTest, ClearScreenWithAViewportClearsOnlyIt) {
    MachineInternals::screen(m).fill(9);
    // Both corners belong to the viewport, which is 258 - 60 + 1 = 199 wide and 48 - 41 + 1 = 8
    // high. Its middle, by integer division, is 60 + 99 = 159 and 41 + 4 = 45.
    m.setViewport(60, 41, 258, 48, -1, -1, 0);
    MachineInternals::text(m).row = 10, MachineInternals::text(m).column = 5;
    m.clearScreen();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const bool inside = x >= 60 && x <= 258 && y >= 41 && y <= 48;
            // An assertion that stops at the first wrong pixel, instead of reporting up to 64000
            // of them.
            ASSERT_EQ(m.picture()[y * 320 + x], inside ? 0 : 9) << x << "," << y;
        }
    EXPECT_EQ(m.textState().row, 10);
    EXPECT_EQ(m.textState().column, 5);
    EXPECT_EQ(m.graphicsState().lastX, 60 + 199 / 2);
    EXPECT_EQ(m.graphicsState().lastY, 41 + 8 / 2);
}

TEST_F(ScreenTest, ClearScreenHomesTheCursorOnlyWhileNoViewportIsSet) {
    // What counts is whether a viewport is set, not its size: one covering the whole screen clears
    // the same pixels, yet keeps the cursor in place. Resetting it or setting the mode again
    // brings the homing back.
    const struct {
        const char* what;
        void (*setUp)(platform::Machine&);
        bool cursorHomed;
    } cases[] = {
        {"no viewport", [](platform::Machine&) {}, true},
        {"the whole screen set as viewport", [](platform::Machine& m) { m.setViewport(0, 0, 319, 199, -1, -1, 0); },
         false},
        {"the whole screen set absolute", [](platform::Machine& m) { m.setViewport(319, 199, 0, 0, -1, -1, 1); },
         false},
        {"a viewport set and reset",
         [](platform::Machine& m) { m.setViewport(0, 0, 319, 199, -1, -1, 0), m.resetViewport(); }, true},
        {"a viewport, then the mode set again",
         [](platform::Machine& m) {
             m.setViewport(0, 0, 319, 199, -1, -1, 0), m.setScreenMode(platform::graphicsMode);
         },
         true},
    };
    for (const auto& c : cases) {
        // Removes the viewport left by the case before.
        m.setScreenMode(platform::graphicsMode);
        c.setUp(m);
        // The marks are made after setUp, because a case that sets the mode would wipe them and
        // the cursor would be home before clearScreen ran.
        MachineInternals::screen(m).fill(9);
        MachineInternals::text(m).row = 10, MachineInternals::text(m).column = 5;
        MachineInternals::graphics(m).lastX = 7;
        m.clearScreen();
        EXPECT_EQ(std::count(m.picture().begin(), m.picture().end(), 0), 64000) << c.what;
        EXPECT_EQ(m.textState().row, c.cursorHomed ? 1 : 10) << c.what;
        EXPECT_EQ(m.textState().column, c.cursorHomed ? 1 : 5) << c.what;
        // The same in each case, as the cleared area is always the full screen: 320 / 2 and 200 /
        // 2.
        EXPECT_EQ(m.graphicsState().lastX, 160) << c.what;
        EXPECT_EQ(m.graphicsState().lastY, 100) << c.what;
    }
}

}  // namespace
