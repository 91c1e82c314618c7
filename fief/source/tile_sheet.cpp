// The tile sheet through the one PNG module: the sheet's layout of tiles and
// its colour map as the world palette.
#include "fief/source/tile_sheet.h"

#include <algorithm>
#include <vector>

#include "fief/source/source_text.h"
#include "platform/png_image.h"

namespace fief_source {

namespace {

// Sheet pixel (x, y) belongs to tile 16 · (y / 10) + x / 10 at its pixel (x mod 10, y mod 10).
size_t tileByteOf(int x, int y) {
    const int tile = sheetTiles * (y / fief::cellPixels) + x / fief::cellPixels;
    return size_t(tile) * pixelsPerTile + (y % fief::cellPixels) * fief::cellPixels + x % fief::cellPixels;
}

}  // namespace

Bytes encodeTileSheet(const TileSheet& sheet) {
    std::vector<uint8_t> rows(sheetSize * sheetSize);
    for (int y = 0; y < sheetSize; ++y)
        for (int x = 0; x < sheetSize; ++x) rows[y * sheetSize + x] = sheet.pixels[tileByteOf(x, y)];
    std::vector<platform::PngColour> colours(256);
    for (int n = 0; n < 256; ++n) {
        auto component = [&](int c) { return widenComponent(std::clamp<int>(sheet.palette[n + 256 * c], 0, 63)); };
        colours[n] = {component(0), component(1), component(2)};
    }
    try {
        return platform::encodeIndexedPng(sheetSize, sheetSize, rows, colours);
    } catch (const platform::PngError& error) {
        throw SourceError("tiles.png", 0, std::string("cannot encode the PNG: ") + error.what());
    }
}

TileSheet decodeTileSheet(const Bytes& file, const std::string& name) {
    // The sheet's kind and size are checked on the header, before any row is decoded.
    auto checkHeader = [&](const platform::PngHeader& header) {
        if (!header.indexed)
            throw SourceError(name, 0, "not an indexed-colour PNG (the tile sheet's palette is the world palette)");
        if (header.width != sheetSize || header.height != sheetSize)
            throw SourceError(name, 0,
                              "the sheet is " + std::to_string(header.width) + " × " + std::to_string(header.height) +
                                  " pixels, not 160 × 160");
    };
    platform::PngImage image;
    try {
        image = platform::decodePng(file, platform::PngPixels::indicesWhereHeld, checkHeader);
    } catch (const platform::PngError& error) {
        const std::string what = error.what();
        throw SourceError(name, 0, what == "not a PNG file" ? what : "cannot read the PNG: " + what);
    }
    TileSheet sheet;
    sheet.paletteEntries = int(std::min<size_t>(image.palette.size(), 256));
    for (int n = 0; n < sheet.paletteEntries; ++n) {
        sheet.palette[n] = narrowComponent(image.palette[n].red);
        sheet.palette[n + 256] = narrowComponent(image.palette[n].green);
        sheet.palette[n + 512] = narrowComponent(image.palette[n].blue);
    }
    for (int y = 0; y < sheetSize; ++y)
        for (int x = 0; x < sheetSize; ++x) sheet.pixels[tileByteOf(x, y)] = image.pixels[y * sheetSize + x];
    return sheet;
}

}  // namespace fief_source
