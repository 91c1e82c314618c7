// limner's tables: the frame bank, the frame modes, the colour slots and the
// editor's state, laid out once at start-up and changed in place, with the
// one checked accessor of each table.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/error.h"
#include "platform/machine.h"

namespace limner {

inline constexpr int pageCount = 51;  // pages 0..50
inline constexpr int framesPerPage = 4;
inline constexpr int slotCount = pageCount * framesPerPage;
inline constexpr int lastPage = pageCount - 1;

inline constexpr int frameSize = 12;                     // a frame is 12 × 12 pixels
inline constexpr int slotBytes = 154;                    // a 148-byte block and 6 more
inline constexpr int slotWords = slotBytes / 2;          // slots start on whole words
inline constexpr int bankBytes = slotCount * slotBytes;  // 31 416, the body of SPRITES.NEW
static_assert(platform::blockWords(frameSize, frameSize) + 3 == slotWords);

enum FrameMode : int16_t { continual = 0, triggered = 1 };

// 204 slots of 154 bytes; slot n = 4 · page + frame begins at byte 154 · n.
using FrameBank = std::array<int16_t, bankBytes / 2>;
using FrameSlot = std::span<int16_t, slotWords>;

struct ColourSlot {
    int16_t red = 0, green = 0, blue = 0;  // 0..63 each
};

inline constexpr int colourSlotCount = 45;  // slot 0 is Black, 1..44 are editable
inline constexpr int16_t componentMax = 63;

struct EditorState {
    int16_t page = 0;                             // 0..50
    int16_t frame = 0;                            // 0..3
    int16_t cursorX = 0, cursorY = 0;             // zoom-grid cursor, 0..11
    int16_t menuRow = 2, menuColumn = 1;          // text position of the menu cursor; column 1 or 10
    int16_t currentColour = 0, currentSlot = 0;   // derived from the menu position by selectMenuEntry
    int16_t refresh = 0;                          // one of the refresh values below
    int16_t blinkLevel = 0, blinkStep = 0;        // the blinking colour 255
    int16_t replacePending = 0, replaceFrom = 0;  // the two presses of the colour replacement
    platform::KeyString lastKey;
};

// EditorState::refresh
inline constexpr int16_t nothingPending = 0, redrawPage = 1, componentChanged = 2;

struct LimnerState {
    FrameBank frameBank{};
    std::array<int16_t, slotCount> frameModes{};  // a FrameMode, or any value a file held
    std::array<ColourSlot, colourSlotCount> colourSlots{};
    EditorState editor;
};

inline int slotIndex(int page, int frame) { return framesPerPage * page + frame; }

inline void checkIndex(int index, int count, const char* table) {
    if (index < 0 || index >= count)
        platform::fail(platform::msg::illegalFunctionCall,
                       std::string(table) + ": " + std::to_string(index) + " is not an entry");
}

inline FrameSlot frameSlot(LimnerState& s, int n) {
    checkIndex(n, slotCount, "frame bank");
    return FrameSlot(s.frameBank.data() + slotWords * n, slotWords);
}

inline int16_t& frameMode(LimnerState& s, int n) {
    checkIndex(n, slotCount, "frame modes");
    return s.frameModes[n];
}

inline ColourSlot& colourSlot(LimnerState& s, int k) {
    checkIndex(k, colourSlotCount, "colour slots");
    return s.colourSlots[k];
}

// The palette index that colour slot k edits.
inline int16_t slotColour(int k) {
    checkIndex(k, colourSlotCount, "colour slots");
    if (k <= 15) return int16_t(k);              // 0 Black, 1..15 the sprite colours
    if (k <= 29) return int16_t(16 * (k - 15));  // 16, 32, …, 224
    return int16_t(k + 210);                     // 240..254
}

// The value setPalette takes.
inline int32_t packedColour(const ColourSlot& c) { return c.red + 256 * c.green + 65536 * c.blue; }

}  // namespace limner
