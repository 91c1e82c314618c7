// limner-files: makes a first set of the editor's three files, and exports the
// frames to a PNG sprite sheet and imports them back.
//   limner-files new DIR              SPRITES.NEW, PALETTE.NEW, VEXLOG.NEW in DIR
//   limner-files export DIR OUT.png   the 204 frames as a sheet
//   limner-files import DIR IN.png    the sheet's frames into DIR's SPRITES.NEW
// The sheet is 48 × 612 pixels: page p's frame f is the 12 × 12 square at
// (12 f, 12 p). Its colours are the editor's: black (index 0) and the 44
// editable colours, as the screen shows them.
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/common/picture.h"
#include "host/headless/headless_host.h"
#include "limner/limner.h"
#include "limner/limner_state.h"
#include "limner/sprite_files.h"
#include "limner/starter_set.h"
#include "platform/file_system.h"
#include "platform/file_writer.h"
#include "platform/machine.h"

namespace {

using limner::frameSize;
using limner::LimnerState;

constexpr int sheetWidth = limner::framesPerPage * frameSize;  // 48
constexpr int sheetHeight = limner::pageCount * frameSize;     // 612
constexpr int usageStatus = 2;
constexpr char usageText[] =
    "usage: limner-files new DIR | export DIR OUT.png | import DIR IN.png\n"
    "  new     writes a first SPRITES.NEW, PALETTE.NEW and VEXLOG.NEW into DIR (never over existing ones)\n"
    "  export  writes DIR's 204 frames as a 48 x 612 PNG sheet: page p, frame f at (12 f, 12 p)\n"
    "  import  reads such a sheet into DIR's SPRITES.NEW, each frame in the layout of its mode\n";

struct ToolError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using Rgb = std::array<uint8_t, 3>;
using Image = std::array<uint8_t, frameSize * frameSize>;

// The files are read and written by the machine the editor runs on, so their
// bytes are the editor's own.
struct Editor {
    host::HeadlessHost host{{}, {}};
    platform::Machine m{host, limner::moduleName};
    LimnerState s;
};

void enter(const std::string& dir) {
    if (chdir(dir.c_str()) != 0) throw ToolError("cannot change to \"" + dir + "\": " + std::strerror(errno));
}

constexpr const char* editorFiles[] = {limner::spritesFile, limner::paletteFile, limner::modesFile};

void makeNew(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    enter(dir);
    std::string present;
    for (const char* name : editorFiles) {
        // The name as the editor will find it, in whatever case it is on the disk.
        if (std::filesystem::exists(platform::diskPath(name)))
            present += std::string(present.empty() ? "" : ", ") + name;
    }
    if (!present.empty()) throw ToolError(dir + " already holds " + present + "; nothing was written");
    Editor e;
    limner::makeStarterSet(e.s);
    limner::saveEditorFiles(e.m, e.s);
}

// Loads the three files as the editor does at start-up; the colour table is then the editor's.
void load(Editor& e) {
    e.m.setScreenMode(13);
    limner::loadEditorFiles(e.m, e.s);
}

Rgb shownColour(const platform::Machine& m, int index) {
    const platform::PaletteEntry p = m.colourTable().entry(index);
    return {host::eightBit(p.red), host::eightBit(p.green), host::eightBit(p.blue)};
}

// Black first, then the colour slots in their order: where two of them show
// the same colour, a sheet pixel of that colour takes the first.
std::array<int, limner::colourSlotCount> sheetIndices() {
    std::array<int, limner::colourSlotCount> indices{};
    for (int k = 0; k < limner::colourSlotCount; ++k) indices[k] = limner::slotColour(k);
    return indices;
}

std::string describeSlot(int n) {
    return "slot " + std::to_string(n) + " (page " + std::to_string(n / limner::framesPerPage) + ", frame " +
           std::to_string(n % limner::framesPerPage) + ")";
}

void exportSheet(const std::string& dir, const std::string& out) {
    const std::filesystem::path outPath = std::filesystem::absolute(out);
    enter(dir);
    Editor e;
    load(e);
    std::vector<uint8_t> sheet(sheetWidth * sheetHeight);
    for (int n = 0; n < limner::slotCount; ++n) {
        Image image{};
        if (!limner::readSlotImage(e.s, n, image))
            throw ToolError(describeSlot(n) + " holds no 12 x 12 image where its mode keeps it");
        const int left = frameSize * (n % limner::framesPerPage), top = frameSize * (n / limner::framesPerPage);
        for (int y = 0; y < frameSize; ++y)
            for (int x = 0; x < frameSize; ++x) sheet[(top + y) * sheetWidth + left + x] = image[y * frameSize + x];
    }
    std::array<uint8_t, 3 * 256> colourMap{};
    for (int i = 0; i < 256; ++i) {
        const Rgb c = shownColour(e.m, i);
        std::copy(c.begin(), c.end(), colourMap.begin() + 3 * i);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = sheetWidth;
    image.height = sheetHeight;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 256;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, sheet.data(), sheetWidth, colourMap.data()))
        throw ToolError(outPath.string() + ": " + image.message);
    std::vector<uint8_t> png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, sheet.data(), sheetWidth, colourMap.data()))
        throw ToolError(outPath.string() + ": " + image.message);
    png.resize(size);
    // Through a temporary file beside it: an existing sheet is replaced whole or not at all.
    platform::writeWholeFile(outPath.string(), png);
}

// A sheet read whole: one palette index per pixel for a palette image, else
// one colour per pixel.
struct Sheet {
    int width = 0, height = 0;
    bool indexed = false;
    std::vector<uint8_t> pixels;  // indices, or red, green, blue
    std::vector<Rgb> palette;
};

struct PngReader {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReader() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (file) std::fclose(file);
    }
};

// libpng reports a broken file by a long jump; nothing owning memory lives
// between here and the jump but the reader, whose destructor frees it.
bool readPng(PngReader& r, Sheet& sheet, std::string& problem) {
    if (setjmp(png_jmpbuf(r.png))) {
        problem = "not a readable PNG file";
        return false;
    }
    png_init_io(r.png, r.file);
    png_read_png(r.png, r.info,
                 PNG_TRANSFORM_STRIP_16 | PNG_TRANSFORM_PACKING | PNG_TRANSFORM_STRIP_ALPHA | PNG_TRANSFORM_GRAY_TO_RGB,
                 nullptr);
    sheet.width = int(png_get_image_width(r.png, r.info));
    sheet.height = int(png_get_image_height(r.png, r.info));
    sheet.indexed = png_get_color_type(r.png, r.info) == PNG_COLOR_TYPE_PALETTE;
    if (sheet.width != sheetWidth || sheet.height != sheetHeight) return true;
    png_colorp colours = nullptr;
    int count = 0;
    if (sheet.indexed && png_get_PLTE(r.png, r.info, &colours, &count))
        for (int i = 0; i < count; ++i) sheet.palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
    const int bytesPerPixel = sheet.indexed ? 1 : 3;
    png_bytepp rows = png_get_rows(r.png, r.info);
    for (int y = 0; y < sheet.height; ++y)
        sheet.pixels.insert(sheet.pixels.end(), rows[y], rows[y] + sheet.width * bytesPerPixel);
    return true;
}

Sheet readSheet(const std::string& path) {
    PngReader r;
    r.file = std::fopen(path.c_str(), "rb");
    if (!r.file) throw ToolError(path + ": " + std::strerror(errno));
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (r.png) r.info = png_create_info_struct(r.png);
    if (!r.png || !r.info) throw ToolError(path + ": out of memory");
    Sheet sheet;
    std::string problem;
    if (!readPng(r, sheet, problem)) throw ToolError(path + ": " + problem);
    if (sheet.width != sheetWidth || sheet.height != sheetHeight)
        throw ToolError(path + ": the sheet is " + std::to_string(sheet.width) + " x " + std::to_string(sheet.height) +
                        " pixels, a sheet of 204 frames is " + std::to_string(sheetWidth) + " x " +
                        std::to_string(sheetHeight));
    return sheet;
}

std::string hexColour(const Rgb& c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c[0], c[1], c[2]);
    return text;
}

// The palette index of sheet pixel (x, y): a palette image's own index when it
// is one of the editor's and shows the editor's colour, else the first of the
// editor's indices showing the pixel's colour.
int indexOfPixel(const platform::Machine& m, const Sheet& sheet, int x, int y, const std::string& path) {
    const size_t at = size_t(y) * sheetWidth + x;
    Rgb colour{};
    std::optional<int> own;
    if (sheet.indexed) {
        const int index = sheet.pixels[at];
        if (index >= int(sheet.palette.size()))
            throw ToolError(path + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") names colour " +
                            std::to_string(index) + ", which its palette does not hold");
        colour = sheet.palette[index];
        own = index;
    } else {
        colour = {sheet.pixels[3 * at], sheet.pixels[3 * at + 1], sheet.pixels[3 * at + 2]};
    }
    const auto indices = sheetIndices();
    if (own && std::find(indices.begin(), indices.end(), *own) != indices.end() && shownColour(m, *own) == colour)
        return *own;
    for (int index : indices)
        if (shownColour(m, index) == colour) return index;
    throw ToolError(path + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + hexColour(colour) +
                    ", which is neither black nor one of the editor's 44 colours; nothing was written");
}

void importSheet(const std::string& dir, const std::string& in) {
    const std::string inPath = std::filesystem::absolute(in).string();
    enter(dir);
    Editor e;
    load(e);
    const Sheet sheet = readSheet(inPath);
    // Every pixel is mapped before any slot changes: a refused sheet writes nothing.
    std::vector<Image> images(limner::slotCount);
    for (int n = 0; n < limner::slotCount; ++n) {
        const int left = frameSize * (n % limner::framesPerPage), top = frameSize * (n / limner::framesPerPage);
        for (int y = 0; y < frameSize; ++y)
            for (int x = 0; x < frameSize; ++x)
                images[n][y * frameSize + x] = uint8_t(indexOfPixel(e.m, sheet, left + x, top + y, inPath));
    }
    for (int n = 0; n < limner::slotCount; ++n) limner::writeSlotImage(e.s, n, limner::frameMode(e.s, n), images[n]);
    limner::saveFrameBank(e.m, e.s);
}

int run(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "new" && argc == 3) {
        makeNew(argv[2]);
    } else if (command == "export" && argc == 4) {
        exportSheet(argv[2], argv[3]);
    } else if (command == "import" && argc == 4) {
        importSheet(argv[2], argv[3]);
    } else {
        std::cerr << usageText;
        return usageStatus;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const ToolError& error) {
        std::cerr << "limner-files: " << error.what() << "\n";
    } catch (const platform::MachineError& error) {
        std::cerr << "limner-files: " << error.message << (error.detail.empty() ? "" : ": " + error.detail) << "\n";
    } catch (const std::exception& error) {
        std::cerr << "limner-files: " << error.what() << "\n";
    }
    return 1;
}
