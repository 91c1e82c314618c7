// The sprite sheet: frames laid out on one picture, the colour map the
// editor's colour table.
#include "tools/limner_sheet.h"

#include <array>
#include <cstdio>

#include "host/common/picture.h"
#include "limner/sprite_files.h"
#include "platform/png_image.h"

namespace limner_sheet {

namespace {

using limner::frameSize;
using platform::PngColour;
using Image = std::array<uint8_t, frameSize * frameSize>;

PngColour shownColour(const platform::Machine& m, int index) {
    const platform::PaletteEntry p = m.colourTable().entry(index);
    return {host::eightBit(p.red), host::eightBit(p.green), host::eightBit(p.blue)};
}

std::array<PngColour, 256> shownColours(const platform::Machine& m) {
    std::array<PngColour, 256> colours;
    for (int i = 0; i < 256; ++i) colours[i] = shownColour(m, i);
    return colours;
}

// Sheet pixel (x, y) of slot n's frame pixel p.
size_t sheetPixel(int n, int p) {
    const int left = frameSize * (n % limner::framesPerPage), top = frameSize * (n / limner::framesPerPage);
    return size_t(top + p / frameSize) * sheetWidth + left + p % frameSize;
}

std::string describeSlot(int n) {
    return "slot " + std::to_string(n) + " (page " + std::to_string(n / limner::framesPerPage) + ", frame " +
           std::to_string(n % limner::framesPerPage) + ")";
}

std::string hexColour(const PngColour& c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.red, c.green, c.blue);
    return text;
}

std::string pixelName(size_t at) {
    return "pixel (" + std::to_string(at % sheetWidth) + ", " + std::to_string(at / sheetWidth) + ")";
}

// Maps each sheet pixel to a palette index, in reading order, so that a
// refusal names the first pixel at fault.
class PixelMapper {
public:
    PixelMapper(const platform::Machine& m, const platform::PngImage& sheet, const std::string& file)
        : shown_(shownColours(m)), sheet_(sheet), file_(file) {}

    uint8_t indexAt(size_t at) const {
        if (!sheet_.asIndices) {
            const uint8_t* c = &sheet_.pixels[3 * at];
            return byColour({c[0], c[1], c[2]}, at);
        }
        const uint8_t index = sheet_.pixels[at];
        if (index >= sheet_.palette.size())
            throw SheetError(file_ + ": " + pixelName(at) + " names colour " + std::to_string(index) +
                             ", which its palette does not hold; nothing was written");
        // An editor that kept the sheet's colour map kept what each index shows.
        if (sheet_.palette[index] == shown_[index]) return index;
        return byColour(sheet_.palette[index], at);
    }

private:
    // Black first, then the colour slots in their order: where two of them
    // show the same colour, the first is taken.
    uint8_t byColour(const PngColour& colour, size_t at) const {
        for (int k = 0; k < limner::colourSlotCount; ++k) {
            const int index = limner::slotColour(k);
            if (shown_[index] == colour) return uint8_t(index);
        }
        throw SheetError(file_ + ": " + pixelName(at) + " is " + hexColour(colour) +
                         ", which is neither black nor one of the editor's 44 colours; nothing was written");
    }

    std::array<PngColour, 256> shown_;
    const platform::PngImage& sheet_;
    const std::string& file_;
};

}  // namespace

std::vector<uint8_t> exportSheet(const platform::Machine& m, limner::LimnerState& s) {
    std::vector<uint8_t> sheet(size_t(sheetWidth) * sheetHeight);
    for (int n = 0; n < limner::slotCount; ++n) {
        Image image{};
        if (!limner::readSlotImage(s, n, image))
            throw SheetError(describeSlot(n) + " holds no 12 x 12 image where its mode keeps it");
        for (int p = 0; p < frameSize * frameSize; ++p) sheet[sheetPixel(n, p)] = image[p];
    }
    const std::array<PngColour, 256> colours = shownColours(m);
    return platform::encodeIndexedPng(sheetWidth, sheetHeight, sheet, colours);
}

int importSheet(const platform::Machine& m, limner::LimnerState& s, std::span<const uint8_t> png,
                const std::string& file) {
    // The size is checked on the header, before a row is decoded: a file
    // claiming a vast picture costs nothing.
    auto checkSize = [&](const platform::PngHeader& header) {
        if (header.width != sheetWidth || header.height != sheetHeight)
            throw SheetError(file + ": the sheet is " + std::to_string(header.width) + " x " +
                             std::to_string(header.height) + " pixels, a sheet of 204 frames is " +
                             std::to_string(sheetWidth) + " x " + std::to_string(sheetHeight));
    };
    platform::PngImage sheet;
    try {
        sheet = platform::decodePng(png, platform::PngPixels::indicesWhereHeld, checkSize);
    } catch (const platform::PngError& error) {
        throw SheetError(file + ": not a readable PNG file (" + error.what() + ")");
    }
    // Every pixel is mapped before any slot changes: a refused sheet writes nothing.
    const PixelMapper mapper(m, sheet, file);
    std::vector<uint8_t> indices(sheet.pixels.size() / (sheet.asIndices ? 1 : 3));
    for (size_t at = 0; at < indices.size(); ++at) indices[at] = mapper.indexAt(at);
    int changed = 0;
    for (int n = 0; n < limner::slotCount; ++n) {
        Image image{}, stored{};
        for (int p = 0; p < frameSize * frameSize; ++p) image[p] = indices[sheetPixel(n, p)];
        if (limner::readSlotImage(s, n, stored) && stored == image) continue;
        limner::writeSlotImage(s, n, limner::frameMode(s, n), image);
        ++changed;
    }
    return changed;
}

}  // namespace limner_sheet
