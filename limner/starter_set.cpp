// The starter set of frames, modes and colours.
#include "limner/starter_set.h"

#include <array>

#include "limner/sprite_files.h"

namespace limner {

// Fills the editor's tables without any file, zeroing the bank first because writeSlotImage leaves
// a Continual slot's last six bytes untouched.
void makeStarterSet(LimnerState& s) {
    s.frameBank.fill(0);
    const std::array<uint8_t, frameSize * frameSize> blank{};
    for (int n = 0; n < slotCount; ++n) writeSlotImage(s, n, continual, blank);
    s.frameModes.fill(continual);
    const std::array<uint8_t, 768> table = platform::defaultColourTable();
    for (int k = 1; k < colourSlotCount; ++k) {
        // Three bytes an index: slot 17 edits colour 32, so it takes table[96] to table[98].
        const int i = slotColour(k);
        colourSlot(s, k) = {table[3 * i], table[3 * i + 1], table[3 * i + 2]};
    }
}

}  // namespace limner
