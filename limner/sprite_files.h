// The three files of the editor (SPRITES.NEW, PALETTE.NEW, VEXLOG.NEW), the
// fixed interface colours, and the slot layouts: storing the current frame and
// reading a stored one back.
#pragma once

#include <cstddef>
#include <cstdint>

#include "limner/limner_state.h"
#include "platform/machine.h"

namespace limner {

inline constexpr char spritesFile[] = "SPRITES.NEW";
inline constexpr char paletteFile[] = "PALETTE.NEW";
inline constexpr char modesFile[] = "VEXLOG.NEW";

// The memory segment of the program's data area, written into every saved
// SPRITES.NEW, and the bank's offset within it.
inline constexpr uint16_t dataSegment = 0x1C48;
inline constexpr uint16_t bankOffset = 54;

// Where a slot's 12 × 12 image starts, in words: byte 0 for Continual, byte 6
// (behind the one-pixel block) for Triggered and for any other mode value.
inline constexpr size_t continualImageWord = 0, triggeredImageWord = 3;
constexpr size_t imageWord(int16_t mode) { return mode == continual ? continualImageWord : triggeredImageWord; }

// framePreview k: the 12 × 12 area (161, 11 + 20k)–(172, 22 + 20k).
inline constexpr int16_t framePreviewLeft = 161, framePreviewRight = framePreviewLeft + frameSize - 1;
constexpr int16_t framePreviewTop(int k) { return int16_t(11 + 20 * k); }
constexpr int16_t framePreviewBottom(int k) { return int16_t(framePreviewTop(k) + frameSize - 1); }

// Fills the bank, the colour slots (and the palette) and the frame modes from
// the three files; sets the fixed colours 17..21.
void loadEditorFiles(platform::Machine& m, LimnerState& s);

// Writes PALETTE.NEW, SPRITES.NEW and VEXLOG.NEW from the tables.
void saveEditorFiles(platform::Machine& m, LimnerState& s);
void saveFrameBank(platform::Machine& m, LimnerState& s);

// Captures the current frame's preview into its slot in the layout of its
// mode; a frame of another mode value is not stored.
void storeCurrentFrame(platform::Machine& m, LimnerState& s);

// Pastes the stored image of slot n at (x, y), read by the slot's mode. A slot
// whose image is not a 12 × 12 block there shows as an empty frame.
void pasteStoredFrame(platform::Machine& m, LimnerState& s, int n, int16_t x, int16_t y);

// Moves slot n's image to where the new mode keeps it (Continual ↔ Triggered),
// giving a Triggered slot its one-pixel block of colour 0; other mode values
// keep their image where it is.
void convertSlotLayout(LimnerState& s, int n, int16_t oldMode, int16_t newMode);

// Writes a 12 × 12 image (row by row) into slot n in the layout of `mode`.
void writeSlotImage(LimnerState& s, int n, int16_t mode, std::span<const uint8_t, frameSize * frameSize> pixels);

// The 12 × 12 image of slot n as its mode reads it, or false when it is not a
// 12 × 12 block.
bool readSlotImage(LimnerState& s, int n, std::span<uint8_t, frameSize * frameSize> pixels);

}  // namespace limner
