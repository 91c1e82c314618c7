// The editor's 204 frames as one PNG sprite sheet and back, for limner-files.
// The sheet is 48 × 612 pixels: page p's frame f is the 12 × 12 square at
// (12 f, 12 p). It is an indexed PNG whose colour map is the editor's colour
// table as the screen shows it, so that every palette index a frame holds
// comes back: export then import gives the same SPRITES.NEW byte for byte.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "limner/limner_state.h"
#include "platform/machine.h"

namespace limner_sheet {

inline constexpr int sheetWidth = limner::framesPerPage * limner::frameSize;  // 48
inline constexpr int sheetHeight = limner::pageCount * limner::frameSize;     // 612

// A sheet refused, or a bank that cannot be shown as one; the message names
// the file or the slot and says what is wrong.
struct SheetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The bank of an editor whose files are loaded (its colour table is the
// editor's) as a PNG sheet.
std::vector<uint8_t> exportSheet(const platform::Machine& m, limner::LimnerState& s);

// Reads the PNG sheet `png` (named `file` in messages) into the bank and
// returns how many frames it changed; a frame it does not change keeps every
// byte of its slot. A palette image is read by its indices wherever its
// colour map shows what the editor shows for that index, and by colour
// elsewhere; any other image by colour. A colour that is neither black nor
// one of the editor's 44 is refused, naming the first pixel that holds it;
// a refused sheet changes nothing.
int importSheet(const platform::Machine& m, limner::LimnerState& s, std::span<const uint8_t> png,
                const std::string& file);

}  // namespace limner_sheet
