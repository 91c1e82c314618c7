// limner-files: makes a first set of the editor's three files, and exports the
// frames to a PNG sprite sheet and imports them back (tools/limner_sheet.h).
//   limner-files new DIR              SPRITES.NEW, PALETTE.NEW, VEXLOG.NEW in DIR
//   limner-files export DIR OUT.png   the 204 frames as a sheet
//   limner-files import DIR IN.png    the sheet's frames into DIR's SPRITES.NEW
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/common/standard_options.h"
#include "host/headless/headless_host.h"
#include "limner/limner.h"
#include "limner/limner_state.h"
#include "limner/sprite_files.h"
#include "limner/starter_set.h"
#include "platform/file_system.h"
#include "platform/file_writer.h"
#include "platform/machine.h"
#include "tools/limner_sheet.h"

namespace {

using limner::LimnerState;

constexpr int usageStatus = 2;
constexpr char usageText[] =
    "usage: limner-files new DIR | export DIR OUT.png | import DIR IN.png | --help | --version\n"
    "  new     writes a first SPRITES.NEW, PALETTE.NEW and VEXLOG.NEW into DIR (never over existing ones)\n"
    "  export  writes DIR's 204 frames as a 48 x 612 PNG sheet: page p, frame f at (12 f, 12 p)\n"
    "  import  reads such a sheet into DIR's SPRITES.NEW, each frame in the layout of its mode;\n"
    "          an indexed sheet by its indices, any other by the editor's colours\n";

struct ToolError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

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
    e.m.setScreenMode(platform::graphicsMode);
    limner::loadEditorFiles(e.m, e.s);
}

// A sheet is a few kilobytes; a file far larger is not one.
constexpr std::uintmax_t maxSheetFileBytes = 64u << 20;

std::vector<uint8_t> readSheetFile(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) throw ToolError(path + ": " + error.message());
    if (size > maxSheetFileBytes) throw ToolError(path + ": larger than 64 MiB, not a sprite sheet");
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(size);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
        throw ToolError(path + ": cannot read: " + std::strerror(errno));
    return bytes;
}

void writeFile(const std::string& path, std::span<const uint8_t> bytes) {
    try {
        platform::writeWholeFile(path, bytes);
    } catch (const platform::WriteError& error) {
        throw ToolError(error.file + ": cannot write: " + error.reason);
    }
}

void exportSheet(const std::string& dir, const std::string& out) {
    const std::string outPath = std::filesystem::absolute(out).string();
    enter(dir);
    Editor e;
    load(e);
    writeFile(outPath, limner_sheet::exportSheet(e.m, e.s));
}

void importSheet(const std::string& dir, const std::string& in) {
    const std::string inPath = std::filesystem::absolute(in).string();
    enter(dir);
    Editor e;
    load(e);
    const int changed = limner_sheet::importSheet(e.m, e.s, readSheetFile(inPath), inPath);
    limner::saveFrameBank(e.m, e.s);
    std::cout << "limner-files: wrote " << (std::filesystem::path(dir) / limner::spritesFile).string() << ": "
              << changed << " of " << limner::slotCount << " frames changed\n";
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
    if (const auto answered = host::answerStandardOption(argc, argv, "limner-files", usageText)) return *answered;
    try {
        return run(argc, argv);
    } catch (const ToolError& error) {
        std::cerr << "limner-files: " << error.what() << "\n";
    } catch (const limner_sheet::SheetError& error) {
        std::cerr << "limner-files: " << error.what() << "\n";
    } catch (const platform::MachineError& error) {
        std::cerr << "limner-files: " << error.message << (error.detail.empty() ? "" : ": " + error.detail) << "\n";
    } catch (const std::exception& error) {
        std::cerr << "limner-files: " << error.what() << "\n";
    }
    return 1;
}
