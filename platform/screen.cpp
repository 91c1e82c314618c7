// The screen mode, clearing, and the colour table with its ports.
#include "platform/machine.h"

#include <algorithm>

namespace platform {

namespace {

void setEntry(std::array<uint8_t, 768>& t, int i, int r, int g, int b) {
    t[3 * i] = uint8_t(r);
    t[3 * i + 1] = uint8_t(g);
    t[3 * i + 2] = uint8_t(b);
}

}  // namespace

std::array<uint8_t, 768> defaultColourTable() {
    std::array<uint8_t, 768> t{};
    // 0..15: the sixteen text colours; 6 is brown, not dark yellow, while its
    // bright twin 14 is yellow.
    for (int i = 0; i < 8; ++i) {
        int r = (i & 4) ? 42 : 0, g = (i & 2) ? 42 : 0, b = (i & 1) ? 42 : 0;
        setEntry(t, i, r, i == 6 ? 21 : g, b);
        setEntry(t, i + 8, r + 21, g + 21, b + 21);
    }
    // 16..31: greys.
    static constexpr int greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; ++i) setEntry(t, 16 + i, greys[i], greys[i], greys[i]);
    // 32..247: nine runs of 24 hues round the colour wheel, at three
    // intensities and three saturations.
    static constexpr int levels[9][5] = {
        {0, 16, 31, 47, 63},  {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63}, {0, 7, 14, 21, 28},   {14, 17, 21, 24, 28},
        {20, 22, 24, 26, 28}, {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
    };
    // Each step as indices into the run's levels: red, green, blue.
    static constexpr int steps[24][3] = {
        {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4},  // blue to magenta
        {4, 0, 3}, {4, 0, 2}, {4, 0, 1}, {4, 0, 0},             // to red
        {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0},             // to yellow
        {3, 4, 0}, {2, 4, 0}, {1, 4, 0}, {0, 4, 0},             // to green
        {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4},             // to cyan
        {0, 3, 4}, {0, 2, 4}, {0, 1, 4},                        // back towards blue
    };
    for (int run = 0; run < 9; ++run)
        for (int s = 0; s < 24; ++s) {
            const int* L = levels[run];
            setEntry(t, 32 + 24 * run + s, L[steps[s][0]], L[steps[s][1]], L[steps[s][2]]);
        }
    // 248..255 stay black.
    return t;
}

void Machine::setScreenMode(int16_t mode) {
    if (mode != graphicsMode) fail(msg::illegalFunctionCall);
    screen.fill(0);
    colours.rgb = defaultColourTable();
    text = TextState{};
    graphics = GraphicsState{};
    graphics.drawColour = text.colour;
    pictureChanged = true;
    if (!modeSet) {
        modeSet = true;
        host.screenModeSet(*this);
    }
}

void Machine::clearScreen() {
    GraphicsState& g = graphics;
    for (int y = g.top; y <= g.bottom; ++y)
        std::fill_n(screen.begin() + y * screenWidth + g.left, g.right - g.left + 1, uint8_t(0));
    g.lastX = int16_t(g.left + (g.right - g.left + 1) / 2);
    g.lastY = int16_t(g.top + (g.bottom - g.top + 1) / 2);
    g.drawColour = text.colour;
    if (!g.viewportSet) {
        text.row = text.windowTop;
        text.column = 1;
    }
    pictureChanged = true;
}

void Machine::setPalette(int16_t index, int32_t packedColour) {
    if (packedColour == -1) return;
    uint32_t v = uint32_t(packedColour);
    uint16_t high = uint16_t(v >> 16), low = uint16_t(v & 0xFFFF);
    if ((high & 0xFFC0) != 0 || (low & 0xC0C0) != 0) fail(msg::illegalFunctionCall);
    setEntry(colours.rgb, index & 0xFF, low & 0xFF, low >> 8, high);
    pictureChanged = true;
}

void Machine::dacWrite(uint16_t port, uint8_t value) {
    ColourTable& c = colours;
    switch (port) {
        case dacWriteIndexPort:
            c.writeIndex = value;
            c.writeStep = 0;
            break;
        case dacReadIndexPort:
            c.readIndex = value;
            c.readStep = 0;
            break;
        case dacDataPort:
            c.rgb[3 * c.writeIndex + c.writeStep] = value & 63;
            if (++c.writeStep == 3) {
                c.writeStep = 0;
                ++c.writeIndex;  // 255 wraps to 0
            }
            pictureChanged = true;
            break;
        default: break;  // no other port is written by the programs
    }
    passTime(portWriteNs);
}

uint8_t Machine::dacRead(uint16_t port) {
    ColourTable& c = colours;
    if (port != dacDataPort) return 0xFF;  // an unconnected port reads all ones
    uint8_t v = c.rgb[3 * c.readIndex + c.readStep];
    if (++c.readStep == 3) {
        c.readStep = 0;
        ++c.readIndex;
    }
    return v;
}

}  // namespace platform
