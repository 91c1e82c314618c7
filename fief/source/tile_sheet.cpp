// The tile sheet through the one PNG module: the sheet's layout of tiles and
// its colour map as the world palette.
#include "fief/source/tile_sheet.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "fief/source/source_text.h"
#include "platform/png_image.h"

namespace fief_source {

namespace {

// Sheet pixel (x, y) belongs to tile 16 · (y / 10) + x / 10 at its pixel (x mod 10, y mod 10).
size_t tileByteOf(int x, int y) {
    // Pixel (23, 15) lies in tile 16 · 1 + 2 = 18, at byte 18 · 100 + 5 · 10 + 3 = 1853.
    const int tile = sheetTiles * (y / fief::cellPixels) + x / fief::cellPixels;
    return size_t(tile) * pixelsPerTile + (y % fief::cellPixels) * fief::cellPixels + x % fief::cellPixels;
}

// A sheet of 160 × 160 pixels, indexed where `indexed` says it must be: its
// kind and size are checked on the header, before any row is decoded.
platform::PngImage decodeSheet(const Bytes& file, const std::string& name, platform::PngPixels want, bool indexed) {
    // Kind is tested before size, so a picture wrong in both is reported for its kind. With
    // `indexed` false only the size counts.
    auto checkHeader = [&](const platform::PngHeader& header) {
        if (indexed && !header.indexed)
            throw SourceError(name, 0, "not an indexed-colour PNG (the tile sheet's palette is the world palette)");
        if (header.width != sheetSize || header.height != sheetSize)
            throw SourceError(name, 0,
                              "the sheet is " + std::to_string(header.width) + " × " + std::to_string(header.height) +
                                  " pixels, not 160 × 160");
    };
    try {
        return platform::decodePng(file, want, checkHeader);
    } catch (const platform::PngError& error) {
        // The match is on the PNG module's exact wording: that one message stands alone, and
        // others get the prefix. A changed wording there would merely gain the prefix.
        const std::string what = error.what();
        throw SourceError(name, 0, what == "not a PNG file" ? what : "cannot read the PNG: " + what);
    }
}

// `at` counts pixels along the sheet's rows, not in tile order: 2423 is x = 23, y = 15, in tile
// 18.
std::string pixelText(size_t at) {
    const int x = int(at % sheetSize), y = int(at / sheetSize);
    return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") of tile " +
           std::to_string(sheetTiles * (y / fief::cellPixels) + x / fief::cellPixels);
}

}  // namespace

Bytes encodeTileSheet(const TileSheet& sheet) {
    std::vector<uint8_t> rows(sheetSize * sheetSize);
    // The PNG wants whole rows of the sheet while the model holds tile after tile, so each pixel
    // is fetched through tileByteOf; decodeTileSheet uses the same mapping the other way.
    for (int y = 0; y < sheetSize; ++y)
        for (int x = 0; x < sheetSize; ++x) rows[y * sheetSize + x] = sheet.pixels[tileByteOf(x, y)];
    std::vector<platform::PngColour> colours(256);
    for (int n = 0; n < 256; ++n) {
        // The palette holds 256 reds, then 256 greens, then 256 blues. Clamping comes before
        // widening because the result is cast to a byte and would wrap: 64 would give 259, stored
        // as 3.
        auto component = [&](int c) { return widenComponent(std::clamp<int>(sheet.palette[n + 256 * c], 0, 63)); };
        colours[n] = {component(0), component(1), component(2)};
    }
    try {
        return platform::encodeIndexedPng(sheetSize, sheetSize, rows, colours);
    } catch (const platform::PngError& error) {
        // The function is given no file name, so the error carries a fixed one.
        throw SourceError("tiles.png", 0, std::string("cannot encode the PNG: ") + error.what());
    }
}

TileSheet decodeTileSheet(const Bytes& file, const std::string& name) {
    const platform::PngImage image = decodeSheet(file, name, platform::PngPixels::indicesWhereHeld, true);
    TileSheet sheet;
    // The cap keeps n, n + 256 and n + 512 inside their own blocks of 256. Entries not reached
    // keep the zeros they were initialised with.
    sheet.paletteEntries = int(std::min<size_t>(image.palette.size(), 256));
    for (int n = 0; n < sheet.paletteEntries; ++n) {
        // Narrowing undoes encodeTileSheet's widening: 10 was written as 40, and (40 · 63 + 127) /
        // 255 is 10 again.
        sheet.palette[n] = narrowComponent(image.palette[n].red);
        sheet.palette[n + 256] = narrowComponent(image.palette[n].green);
        sheet.palette[n + 512] = narrowComponent(image.palette[n].blue);
    }
    for (int y = 0; y < sheetSize; ++y)
        for (int x = 0; x < sheetSize; ++x) sheet.pixels[tileByteOf(x, y)] = image.pixels[y * sheetSize + x];
    return sheet;
}

Bytes restoreColourMap(const Bytes& before, const Bytes& edited, const std::string& beforeName,
                       const std::string& editedName) {
    // The indexed check is left off here so that a sheet without indices gets the message below,
    // which says what it was needed for.
    const platform::PngImage original = decodeSheet(before, beforeName, platform::PngPixels::indicesWhereHeld, false);
    if (!original.asIndices)
        throw SourceError(beforeName, 0, "not an indexed-colour PNG, so it has no colour map to give");
    // Asked for as colours whatever kind the editor saved, so the loop below can read three bytes
    // a pixel.
    const platform::PngImage changed = decodeSheet(edited, editedName, platform::PngPixels::colours, false);

    std::map<std::array<uint8_t, 3>, uint8_t> firstEntry;
    // Runs from the last entry to the first, so the lowest index is written last and stays: with
    // one colour at 3 and 9, the map holds 3.
    for (size_t n = original.palette.size(); n-- > 0;) {
        const platform::PngColour& c = original.palette[n];
        firstEntry[{c.red, c.green, c.blue}] = uint8_t(n);
    }
    std::vector<uint8_t> indices(sheetSize * sheetSize);
    size_t missing = 0, firstMissing = 0;
    for (size_t i = 0; i < indices.size(); ++i) {
        const std::array<uint8_t, 3> colour = {changed.pixels[3 * i], changed.pixels[3 * i + 1],
                                               changed.pixels[3 * i + 2]};
        const uint8_t was = original.pixels[i];
        // Must come before the palette is read at `was`, since a pixel can name an entry beyond a
        // short colour map.
        if (was >= original.palette.size())
            throw SourceError(beforeName, 0,
                              pixelText(i) + " names colour " + std::to_string(was) + ", which its colour map of " +
                                  std::to_string(original.palette.size()) + " entries lacks");
        const platform::PngColour& old = original.palette[was];
        // Tested before the map lookup, which knows only the first of equal entries: an untouched
        // pixel of index 9 would otherwise become 3.
        if (std::array<uint8_t, 3>{old.red, old.green, old.blue} == colour) {
            indices[i] = was;
        } else if (auto found = firstEntry.find(colour); found != firstEntry.end()) {
            indices[i] = found->second;
        } else if (missing++ == 0) {
            // Only the first miss sets the place, but the loop goes on to count the rest. The
            // indices left at 0 are never encoded, because any miss throws below.
            firstMissing = i;
        }
    }
    if (missing) {
        const uint8_t* c = &changed.pixels[3 * firstMissing];
        // Room for "#", six digits and the terminating zero.
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", c[0], c[1], c[2]);
        throw SourceError(editedName, 0,
                          pixelText(firstMissing) + " has the colour " + hex + ", which the colour map of " +
                              beforeName + " lacks (so have " + std::to_string(missing - 1) + " more pixels)");
    }
    try {
        // The original palette is passed on whole, so its order, duplicates and unused entries
        // survive the edit.
        return platform::encodeIndexedPng(sheetSize, sheetSize, indices, original.palette);
    } catch (const platform::PngError& error) {
        throw SourceError(editedName, 0, std::string("cannot encode the PNG: ") + error.what());
    }
}

}  // namespace fief_source
