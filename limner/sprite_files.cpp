// The three files of the editor, the fixed interface colours, and the slot
// layouts of the frame bank.
#include "limner/sprite_files.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace limner {

namespace {

using platform::Machine;

constexpr int channel = 1;
constexpr int defaultRecordLength = -1;

struct FixedColour {
    int16_t index;
    ColourSlot colour;
};

// The editor's own colours, never saved: grid lines and other frame boxes,
// text and the current frame's box, and the three component numbers.
constexpr FixedColour fixedColours[] = {
    {17, {30, 30, 30}}, {18, {50, 50, 50}}, {19, {50, 0, 0}}, {20, {0, 50, 0}}, {21, {0, 30, 60}},
};

// The 1 × 1 block standing in front of a Triggered frame's image: width field
// 8, height 1, one pixel of colour 0 (screen pixel (319, 199), never drawn on).
constexpr uint8_t triggerPrefix[] = {8, 0, 1, 0, 0};
constexpr int16_t triggerPixelX = 319, triggerPixelY = 199;

constexpr int imageBytes = 4 + frameSize * frameSize;  // a 12 × 12 ImageBlock
constexpr int frameWidthField = 8 * frameSize;

uint8_t* bytesOfSlot(FrameSlot slot) { return reinterpret_cast<uint8_t*>(slot.data()); }

int16_t clampComponent(int16_t v) { return std::clamp<int16_t>(v, 0, componentMax); }

void selectBank(Machine& m, LimnerState& s) {
    m.setMemorySegment(dataSegment, platform::bytesOf(s.frameBank), bankOffset);
}

void loadColourSlots(Machine& m, LimnerState& s) {
    m.openFile(paletteFile, channel, defaultRecordLength, platform::fileInput);
    for (int k = 1; k < colourSlotCount; ++k) {
        std::array<int16_t, 3> rgb{};
        m.readTextNumbers(channel, rgb);
        ColourSlot& slot = colourSlot(s, k);
        slot = {clampComponent(rgb[0]), clampComponent(rgb[1]), clampComponent(rgb[2])};
        m.setPalette(slotColour(k), packedColour(slot));
    }
    m.closeAll();
}

void loadFrameModes(Machine& m, LimnerState& s) {
    m.openFile(modesFile, channel, defaultRecordLength, platform::fileInput);
    for (int n = 0; n < slotCount; ++n) m.readTextNumbers(channel, std::span(&frameMode(s, n), 1));
    m.closeAll();
}

// The loader takes a shorter body without complaint and leaves the rest of
// the table as it was; a bank is 31 416 bytes or it is not this editor's
// file. So the bank is loaded aside (the one open of SPRITES.NEW, which never
// creates it) and taken only when its length is the bank's.
void loadFrameBank(Machine& m, LimnerState& s) {
    selectBank(m, s);
    FrameBank loaded = s.frameBank;
    const uint16_t length = m.loadMemoryImage(spritesFile, platform::bytesOf(loaded));
    if (length != bankBytes)
        platform::fail(platform::msg::illegalFunctionCall, std::string(spritesFile) + ": its header gives a body of " +
                                                               std::to_string(length) + " bytes; a frame bank is " +
                                                               std::to_string(bankBytes));
    s.frameBank = loaded;
}

}  // namespace

void loadEditorFiles(Machine& m, LimnerState& s) {
    loadFrameBank(m, s);
    m.clearScreen();
    loadColourSlots(m, s);
    for (const FixedColour& f : fixedColours) m.setPalette(f.index, packedColour(f.colour));
    loadFrameModes(m, s);
}

void saveFrameBank(Machine& m, LimnerState& s) {
    selectBank(m, s);
    m.saveMemoryImage(spritesFile, bankOffset, bankBytes);
}

void saveEditorFiles(Machine& m, LimnerState& s) {
    m.openFile(paletteFile, channel, defaultRecordLength, platform::fileOutput);
    for (int k = 1; k < colourSlotCount; ++k) {
        const ColourSlot& c = colourSlot(s, k);
        const std::array<int16_t, 3> rgb{c.red, c.green, c.blue};
        m.writeTextNumbers(channel, rgb);
    }
    m.closeAll();

    saveFrameBank(m, s);

    m.openFile(modesFile, channel, defaultRecordLength, platform::fileOutput);
    for (int n = 0; n < slotCount; ++n) m.writeTextNumbers(channel, std::span(&frameMode(s, n), 1));
    m.closeAll();
}

void storeCurrentFrame(Machine& m, LimnerState& s) {
    const int n = slotIndex(s.editor.page, s.editor.frame);
    const int16_t mode = frameMode(s, n);
    const FrameSlot slot = frameSlot(s, n);
    const int16_t top = framePreviewTop(s.editor.frame), bottom = framePreviewBottom(s.editor.frame);
    if (mode == continual) {
        m.captureBlock(framePreviewLeft, top, framePreviewRight, bottom, slot, continualImageWord);
    } else if (mode == triggered) {
        m.captureBlock(framePreviewLeft, top, framePreviewRight, bottom, slot, triggeredImageWord);
        m.captureBlock(triggerPixelX, triggerPixelY, triggerPixelX, triggerPixelY, slot, 0);
    }
}

namespace {

// The ImageBlock where slot n's mode says its image is.
const uint8_t* storedImage(LimnerState& s, int n) {
    return bytesOfSlot(frameSlot(s, n)) + 2 * imageWord(frameMode(s, n));
}

bool holdsFrameImage(const uint8_t* block) {
    return (block[0] | block[1] << 8) == frameWidthField && (block[2] | block[3] << 8) == frameSize;
}

}  // namespace

bool readSlotImage(LimnerState& s, int n, std::span<uint8_t, frameSize * frameSize> pixels) {
    const uint8_t* block = storedImage(s, n);
    if (!holdsFrameImage(block)) return false;
    std::copy_n(block + 4, pixels.size(), pixels.begin());
    return true;
}

void writeSlotImage(LimnerState& s, int n, int16_t mode, std::span<const uint8_t, frameSize * frameSize> pixels) {
    uint8_t* bytes = bytesOfSlot(frameSlot(s, n));
    if (mode == triggered) std::copy(std::begin(triggerPrefix), std::end(triggerPrefix), bytes);
    uint8_t* block = bytes + 2 * imageWord(mode);
    const uint8_t header[] = {frameWidthField, 0, frameSize, 0};
    std::copy(std::begin(header), std::end(header), block);
    std::copy(pixels.begin(), pixels.end(), block + 4);
}

void pasteStoredFrame(Machine& m, LimnerState& s, int n, int16_t x, int16_t y) {
    if (holdsFrameImage(storedImage(s, n))) {
        m.pasteBlock(x, y, frameSlot(s, n), imageWord(frameMode(s, n)), platform::pastePset);
    } else {
        m.drawLine(x, y, int16_t(x + frameSize - 1), int16_t(y + frameSize - 1), 0, platform::solidStyle,
                   platform::filledBoxKind);
    }
}

void convertSlotLayout(LimnerState& s, int n, int16_t oldMode, int16_t newMode) {
    uint8_t* bytes = bytesOfSlot(frameSlot(s, n));
    constexpr int shift = 2 * triggeredImageWord;
    if (oldMode == continual && newMode == triggered) {
        std::memmove(bytes + shift, bytes, imageBytes);
        std::copy(std::begin(triggerPrefix), std::end(triggerPrefix), bytes);
    } else if (oldMode == triggered && newMode == continual) {
        std::memmove(bytes, bytes + shift, imageBytes);
    }
}

}  // namespace limner
