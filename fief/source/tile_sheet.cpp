// Indexed PNG reading and writing with libpng's own error handling: its errors
// jump back here, where only plain buffers made before the jump point live.
#include "fief/source/tile_sheet.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "fief/source/source_text.h"

namespace fief_source {

namespace {

struct PngIo {
    const Bytes* in = nullptr;
    size_t pos = 0;
    Bytes* out = nullptr;
    char message[256] = "";
};

void onError(png_structp png, png_const_charp text) {
    auto* io = static_cast<PngIo*>(png_get_error_ptr(png));
    std::snprintf(io->message, sizeof io->message, "%s", text);
    png_longjmp(png, 1);
}
void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
    if (io->in->size() - io->pos < length) png_error(png, "the file ends inside the picture");
    std::memcpy(data, io->in->data() + io->pos, length);
    io->pos += length;
}
void writeBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
    io->out->insert(io->out->end(), data, data + length);
}
void flushNothing(png_structp) {}

// Sheet pixel (x, y) belongs to tile 16 · (y / 10) + x / 10 at its pixel (x mod 10, y mod 10).
size_t tileByteOf(int x, int y) {
    const int tile = sheetTiles * (y / fief::cellPixels) + x / fief::cellPixels;
    return size_t(tile) * pixelsPerTile + (y % fief::cellPixels) * fief::cellPixels + x % fief::cellPixels;
}

}  // namespace

Bytes encodeTileSheet(const TileSheet& sheet) {
    Bytes out;
    PngIo io;
    io.out = &out;
    std::vector<uint8_t> rows(sheetSize * sheetSize);
    for (int y = 0; y < sheetSize; ++y)
        for (int x = 0; x < sheetSize; ++x) rows[y * sheetSize + x] = sheet.pixels[tileByteOf(x, y)];
    std::vector<png_bytep> rowPointers(sheetSize);
    for (int y = 0; y < sheetSize; ++y) rowPointers[y] = rows.data() + y * sheetSize;
    std::array<png_color, 256> colours{};
    for (int n = 0; n < 256; ++n) {
        auto component = [&](int c) { return widenComponent(std::clamp<int>(sheet.palette[n + 256 * c], 0, 63)); };
        colours[n] = {component(0), component(1), component(2)};
    }

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &io, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw SourceError("tiles.png", 0, "cannot encode the PNG: out of memory");
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw SourceError("tiles.png", 0, std::string("cannot encode the PNG: ") + io.message);
    }
    png_set_write_fn(png, &io, writeBytes, flushNothing);
    png_set_IHDR(png, info, sheetSize, sheetSize, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours.data(), 256);
    png_write_info(png, info);
    png_write_image(png, rowPointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

TileSheet decodeTileSheet(const Bytes& file, const std::string& name) {
    PngIo io;
    io.in = &file;
    TileSheet sheet;
    std::vector<uint8_t> rows(sheetSize * sheetSize);
    std::vector<png_bytep> rowPointers(sheetSize);
    for (int y = 0; y < sheetSize; ++y) rowPointers[y] = rows.data() + y * sheetSize;
    std::string refusal;  // set before a jump-free exit

    if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) throw SourceError(name, 0, "not a PNG file");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &io, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw SourceError(name, 0, "cannot read the PNG: out of memory");
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw SourceError(name, 0, std::string("cannot read the PNG: ") + io.message);
    }
    png_set_read_fn(png, &io, readBytes);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colourType, nullptr, nullptr, nullptr);
    png_colorp colours = nullptr;
    int colourCount = 0;
    if (colourType != PNG_COLOR_TYPE_PALETTE || !png_get_PLTE(png, info, &colours, &colourCount)) {
        refusal = "not an indexed-colour PNG (the tile sheet's palette is the world palette)";
    } else if (width != sheetSize || height != sheetSize) {
        refusal = "the sheet is " + std::to_string(width) + " × " + std::to_string(height) + " pixels, not 160 × 160";
    } else {
        for (int n = 0; n < colourCount && n < 256; ++n) {
            sheet.palette[n] = narrowComponent(colours[n].red);
            sheet.palette[n + 256] = narrowComponent(colours[n].green);
            sheet.palette[n + 512] = narrowComponent(colours[n].blue);
        }
        if (depth < 8) png_set_packing(png);
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        png_read_image(png, rowPointers.data());
        png_read_end(png, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!refusal.empty()) throw SourceError(name, 0, refusal);
    for (int y = 0; y < sheetSize; ++y)
        for (int x = 0; x < sheetSize; ++x) sheet.pixels[tileByteOf(x, y)] = rows[y * sheetSize + x];
    return sheet;
}

}  // namespace fief_source
