// Colours 224 … 255 cycling in four groups of eight, the fade in from black,
// and the modal screens' key wait that keeps the colours moving.
#include "fief/palette.h"

namespace fief {

namespace {

constexpr int colourEntries = 256;
constexpr int64_t cycleWaitSteps = 7001;    // 0 … 7000
constexpr int fadeStep = 4, fadeFull = 64;  // levels 0, 4, … 64: 17 in all

// worldPalette component c (0 red, 1 green, 2 blue) of entry n.
int16_t component(const FiefState& s, int n, int c) { return s.worldPalette[n + colourEntries * c]; }

}  // namespace

void cyclePalette(platform::Machine& m, FiefState& s) {
    for (int base = firstCycled; base < firstCycled + cycledColours; base += cycleGroup) {
        for (int j = 0; j < cycleGroup; ++j) {
            m.dacWrite(platform::dacWriteIndexPort, uint8_t(base + j));
            const int shown = base + (j + s.palettePhase) % cycleGroup;
            for (int c = 0; c < 3; ++c) m.dacWrite(platform::dacDataPort, uint8_t(component(s, shown, c)));
        }
    }
    s.palettePhase = int16_t((s.palettePhase + 1) % cycleGroup);
}

void cyclePaletteAndWait(platform::Machine& m, FiefState& s) {
    cyclePalette(m, s);
    m.countLoop(cycleWaitSteps);
}

void fadeIn(platform::Machine& m, FiefState& s) {
    for (int level = 0; level <= fadeFull; level += fadeStep) {
        for (int n = 0; n < colourEntries; ++n) {
            m.dacWrite(platform::dacWriteIndexPort, uint8_t(n));
            // Division that drops the remainder; the low byte is what the port takes.
            for (int c = 0; c < 3; ++c)
                m.dacWrite(platform::dacDataPort, uint8_t(component(s, n, c) * level / fadeFull));
        }
    }
}

platform::KeyString waitForKeyCycling(platform::Machine& m, FiefState& s) {
    platform::KeyString key;
    while (key.empty()) {
        key = m.pollKey();
        cyclePaletteAndWait(m, s);  // also after the poll that brought the key
    }
    return key;
}

}  // namespace fief
