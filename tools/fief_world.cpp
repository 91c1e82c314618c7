// fief-world: builds fief worlds from their sources, dumps worlds back to
// sources, checks them, renders their first picture, and packs a world into
// one zip and back.
//   exit status 0: done (warnings allowed), 1: errors found or the work failed, 2: wrong usage
#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "fief/source/operation_guide.h"
#include "fief/source/source_text.h"
#include "fief/source/tile_sheet.h"
#include "fief/source/world_binary.h"
#include "fief/source/world_check.h"
#include "fief/source/world_dirs.h"
#include "fief/source/world_pack.h"
#include "fief/source/world_render.h"
#include "fief/source/world_source.h"

namespace {

namespace fs = std::filesystem;
using namespace fief_source;

constexpr int clean = 0, failed = 1, wrongUsage = 2;
constexpr int maxScale = 16;

constexpr char usageText[] =
    "usage: fief-world build SRC_DIR OUT_DIR      compile a world source into the five WORLD files\n"
    "       fief-world dump WORLD_DIR SRC_DIR     write a world's files back as a source\n"
    "       fief-world check WORLD_DIR|SRC_DIR    report errors and warnings\n"
    "       fief-world render WORLD_DIR OUT.png [--scale N]\n"
    "                                             the playfield as the game first shows it\n"
    "       fief-world ops                        the script operations, as a Markdown table\n"
    "       fief-world palette BEFORE.png EDITED.png OUT.png\n"
    "                                             EDITED as a tile sheet with the colour map of BEFORE\n"
    "       fief-world pack DIR OUT.zip           a world's source and its five files as one zip\n"
    "       fief-world unpack IN.zip [DIR]        a packed world into DIR, by default beside the zip\n"
    "                                             in a folder of the world's name (printed)\n";

int usage(const std::string& why) {
    std::cerr << "fief-world: " << why << "\n" << usageText;
    return wrongUsage;
}

std::string prefixed(const fs::path& dir, const std::string& message) { return (dir / message).string(); }

// The findings, one a line with the directory before each place, then their
// count; true when there was an error among them.
bool report(std::ostream& out, const fs::path& dir, std::vector<Finding> findings, bool countWhenClean) {
    int errors = 0, warnings = 0;
    for (Finding& f : findings) {
        f.place = prefixed(dir, f.place);
        out << formatFinding(f) << "\n";
        (f.error ? errors : warnings) += 1;
    }
    if (countWhenClean || errors || warnings)
        out << dir.string() << ": " << errors << " error" << (errors == 1 ? "" : "s") << ", " << warnings << " warning"
            << (warnings == 1 ? "" : "s") << "\n";
    return errors > 0;
}

// Nothing is written unless the source reads and checks without an error.
int build(const fs::path& source, const fs::path& out) {
    SourceCheck checked = checkSource(readSourceFiles(source));
    if (report(std::cerr, source, std::move(checked.findings), false)) {
        std::cerr << "fief-world: " << out.string() << ": nothing written\n";
        return failed;
    }
    writeWorldFiles(out, encodeWorld(checked.world));
    return clean;
}

int dump(const fs::path& worldDir, const fs::path& source) {
    writeNewSourceFiles(source, emitSource(decodeWorld(readWorldFiles(worldDir))));
    return clean;
}

int check(const fs::path& dir) {
    const std::vector<Finding> findings = isWorldDirectory(dir) ? checkWorld(decodeWorld(readWorldFiles(dir)))
                                                                : checkSource(readSourceFiles(dir)).findings;
    return report(std::cout, dir, findings, true) ? failed : clean;
}

// An image editor's copy of a sheet, given back the colour map it dropped.
int palette(const fs::path& before, const fs::path& edited, const fs::path& out) {
    try {
        writeFileReplacing(out, restoreColourMap(readFile(before), readFile(edited), before.string(), edited.string()));
    } catch (const SourceError& e) {  // its places are the paths given, not inside a source
        std::cerr << "fief-world: " << e.what() << "\n";
        return failed;
    }
    return clean;
}

int render(const fs::path& worldDir, const fs::path& png, int scale) {
    writeFileReplacing(png, renderWorld(worldDir, scale));
    return clean;
}

// The zip holds the source and the five files built from it; a folder holding
// only the five files gives its source by dump. Nothing is written over a
// file that holds other bytes.
int pack(const fs::path& dir, const fs::path& out) {
    PackedWorld world;
    world.name = worldNameOf(dir);
    world.source = readSourceFiles(dir);
    if (!world.source.empty()) {
        SourceCheck checked = checkSource(world.source);
        if (report(std::cerr, dir, std::move(checked.findings), false)) {
            std::cerr << "fief-world: " << out.string() << ": nothing written\n";
            return failed;
        }
        world.built = encodeWorld(checked.world);
    } else if (isWorldDirectory(dir)) {
        world.built = readWorldFiles(dir);
        world.source = emitSource(decodeWorld(world.built));
    } else {
        throw FileError(dir.string() + ": holds neither a world source nor a world's files");
    }
    Bytes zip;
    try {
        zip = zipWorld(world);
    } catch (const PackError& e) {
        throw FileError(dir.string() + ": " + e.what());
    }
    std::error_code ec;
    if (fs::exists(out, ec) || fs::is_symlink(out, ec)) {
        if (fs::is_regular_file(out, ec) && readFile(out) == zip) return clean;
        throw FileError(out.string() + ": already exists; pack writes no file over another");
    }
    writeFileReplacing(out, zip);
    return clean;
}

// Without a folder, the world goes beside the zip under its own name, and the
// folder is printed for whoever runs it next.
int unpack(const fs::path& zip, const fs::path& dir) {
    PackedWorld world;
    try {
        world = unzipWorld(readFile(zip));
    } catch (const PackError& e) {
        throw FileError(zip.string() + ": " + e.what());
    }
    const fs::path target = dir.empty() ? besideZip(zip, world) : dir;
    writeUnpackedWorld(world, target);
    if (dir.empty()) std::cout << target.string() << "\n";
    return clean;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage("no subcommand");
    const std::string_view command = argv[1];
    const int operands = argc - 2;
    const fs::path first = operands >= 1 ? argv[2] : "";
    try {
        if (command == "build" && operands == 2) return build(first, argv[3]);
        if (command == "dump" && operands == 2) return dump(first, argv[3]);
        if (command == "check" && operands == 1) return check(first);
        if (command == "palette" && operands == 3) return palette(first, argv[3], argv[4]);
        if (command == "pack" && operands == 2) return pack(first, argv[3]);
        if (command == "unpack" && (operands == 1 || operands == 2)) return unpack(first, operands == 2 ? argv[3] : "");
        if (command == "ops" && operands == 0) {
            std::cout << operationTable();
            return clean;
        }
        if (command == "render" && (operands == 2 || operands == 4)) {
            int scale = 1;
            if (operands == 4) {
                const std::string_view option = argv[4], value = argv[5];
                const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), scale);
                if (option != "--scale" || ec != std::errc{} || end != value.data() + value.size() || scale < 1 ||
                    scale > maxScale)
                    return usage("render: --scale takes a whole number 1 … 16");
            }
            return render(first, argv[3], scale);
        }
    } catch (const SourceError& e) {
        std::cerr << "fief-world: " << prefixed(first, e.what()) << "\n";
        return failed;
    } catch (const std::exception& e) {
        std::cerr << "fief-world: " << e.what() << "\n";
        return failed;
    }
    return usage(command == "build" || command == "dump" || command == "check" || command == "render" ||
                         command == "ops" || command == "palette" || command == "pack" || command == "unpack"
                     ? std::string(command) + ": wrong number of operands"
                     : "unknown subcommand \"" + std::string(command) + "\"");
}
