// fief-world: builds fief worlds from their sources, dumps worlds back to
// sources, checks them, renders their first picture, and packs a world into
// one zip and back.
//   exit status 0: done (warnings allowed), 1: errors found or the work failed, 2: wrong usage
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fief/source/operation_guide.h"
#include "fief/source/source_text.h"
#include "fief/source/tile_sheet.h"
#include "fief/source/world_binary.h"
#include "fief/source/world_check.h"
#include "fief/source/world_dirs.h"
#include "fief/source/world_pack.h"
#include "fief/source/world_site.h"
#include "fief/source/world_source.h"
#include "host/common/key_script.h"
#include "host/common/standard_options.h"
#include "tools/world_play.h"

namespace {

namespace fs = std::filesystem;
using namespace fief_source;

// Runs one subcommand a call: main matches the word and its operand count, the matching function
// does the work, and what it returns becomes the exit status. Sources pass through checkSource
// before encodeWorld, so one with errors is reported and not compiled; built worlds go the other
// way, through decodeWorld and emitSource. Most trouble travels up as exceptions, which main turns
// into a line on stderr and status 1, while wrong usage gives 2. The subcommands share no changing
// state.
constexpr int clean = 0, failed = 1, wrongUsage = 2;
// The limit is also spelled out in the text of render's usage error in main, so the two change
// together.
constexpr int maxScale = 16;

constexpr char usageText[] =
    "usage: fief-world build SRC_DIR OUT_DIR      compile a world source into the five WORLD files\n"
    "       fief-world dump WORLD_DIR SRC_DIR     write a world's files back as a source\n"
    "       fief-world check WORLD_DIR|SRC_DIR    report errors and warnings (of the source, when there is one)\n"
    "       fief-world render WORLD_DIR OUT.png [--scale N]\n"
    "                                             the playfield as the game first shows it\n"
    "       fief-world ops                        the script operations, as a Markdown table\n"
    "       fief-world palette BEFORE.png EDITED.png OUT.png\n"
    "                                             EDITED as a tile sheet with the colour map of BEFORE\n"
    "       fief-world test WORLD_DIR|SRC_DIR|ZIP [REC.keys] [--expect exit|gameover|stop] [--out DIR]\n"
    "                                             play the recording (or every plays/*.keys of the folder or zip)\n"
    "                                             headless; the world must end as expected (default: exit)\n"
    "       fief-world pack DIR [OUT.zip]         a world's source, its five files and its plays/ as one zip\n"
    "                                             (by default NAME.world.zip here, NAME the world's)\n"
    "       fief-world unpack IN.zip [DIR]        a packed world into DIR, by default beside the zip\n"
    "                                             in a folder of the world's name (printed)\n"
    "       fief-world site WORLD_DIR|SRC_DIR|ZIP OUT.zip [--site DIR]\n"
    "                                             the world as a site for a static game host: its\n"
    "                                             index.html plays it (DIR: the built web page)\n"
    "       fief-world --help | --version\n";

// Gives back the status as well as printing, so a caller can end with "return usage(...)".
int usage(const std::string& why) {
    std::cerr << "fief-world: " << why << "\n" << usageText;
    return wrongUsage;
}

// Joins as a path, which fits messages that begin with a place inside the world folder: "demo" and
// "scripts.txt" give "demo/scripts.txt". A message beginning with an absolute path would replace
// the directory instead.
std::string prefixed(const fs::path& dir, const std::string& message) { return (dir / message).string(); }

// The findings, one a line with the directory before each place, then their
// count; true when there was an error among them.
bool report(std::ostream& out, const fs::path& dir, std::vector<Finding> findings, bool countWhenClean) {
    // Counted apart because errors alone decide the result: two warnings print "demo: 0 errors, 2
    // warnings" and still return false.
    int errors = 0, warnings = 0;
    for (Finding& f : findings) {
        // The findings came by value, so this changes the function's own copy. It has to happen
        // before formatFinding reads the place.
        f.place = prefixed(dir, f.place);
        out << formatFinding(f) << "\n";
        (f.error ? errors : warnings) += 1;
    }
    // With countWhenClean false a world without findings prints nothing, which keeps build, pack
    // and test quiet; check passes true and gets its line of zeros.
    if (countWhenClean || errors || warnings)
        out << dir.string() << ": " << errors << " error" << (errors == 1 ? "" : "s") << ", " << warnings << " warning"
            << (warnings == 1 ? "" : "s") << "\n";
    return errors > 0;
}

// Nothing is written unless the source reads and checks without an error.
int build(const fs::path& source, const fs::path& out) {
    SourceCheck checked = checkSource(readSourceFiles(source));
    // Moves out the findings alone; checked.world stays whole for encodeWorld below. Warnings are
    // printed here but do not stop the build.
    if (report(std::cerr, source, std::move(checked.findings), false)) {
        std::cerr << "fief-world: " << out.string() << ": nothing written\n";
        return failed;
    }
    writeWorldFiles(out, encodeWorld(checked.world));
    return clean;
}

int dump(const fs::path& worldDir, const fs::path& source) {
    // The arguments are worked out first, so a world that cannot be read or decoded throws before
    // anything is written to the source folder.
    writeNewSourceFiles(source, emitSource(decodeWorld(readWorldFiles(worldDir))));
    return clean;
}

// Whether the folder's five world files are the ones given, byte for byte.
bool holdsWorldFiles(const fs::path& dir, const WorldFiles& built) {
    try {
        return readWorldFiles(dir) == built;
    } catch (const FileError&) {  // one missing, or not a file
        return false;
    }
}

bool holdsAnyWorldFile(const fs::path& dir) {
    std::error_code ec;
    for (std::string_view name : fief::worldFileNames)
        if (fs::exists(dir / name, ec)) return true;
    return false;
}

// A folder with a source is judged by its source, which is what its author
// edits; world files beside it that are not what it builds to are said to be
// old, since fief would play them.
int check(const fs::path& dir) {
    const SourceFiles source = readSourceFiles(dir);
    if (source.empty() && isWorldDirectory(dir))
        return report(std::cout, dir, checkWorld(decodeWorld(readWorldFiles(dir))), true) ? failed : clean;
    const SourceCheck checked = checkSource(source);
    const bool errors = report(std::cout, dir, checked.findings, true);
    if (!errors && holdsAnyWorldFile(dir) && !holdsWorldFiles(dir, encodeWorld(checked.world)))
        std::cout << (dir / "WORLD.*").string() << " are older than the source: fief-world build " << dir.string()
                  << " " << dir.string() << ", or F2 in mason\n";
    return errors ? failed : clean;
}

// An image editor's copy of a sheet, given back the colour map it dropped.
int palette(const fs::path& before, const fs::path& edited, const fs::path& out) {
    try {
        // Both pictures are read and the new sheet is complete before the write begins. The paths
        // go along as text so that an error can name the picture it concerns.
        writeFileReplacing(out, restoreColourMap(readFile(before), readFile(edited), before.string(), edited.string()));
    } catch (const SourceError& e) {  // its places are the paths given, not inside a source
        std::cerr << "fief-world: " << e.what() << "\n";
        return failed;
    }
    return clean;
}

int render(const fs::path& worldDir, const fs::path& png, int scale) {
    writeFileReplacing(png, world_play::renderWorld(worldDir, scale));
    return clean;
}

// A folder's world: its source, the five files built from it and the
// recordings of plays/; for a folder holding only the five files, those and
// their source by dump; a zip as packed (`zips`). Nothing when the source
// has errors (reported, and `out` named as not written).
std::optional<PackedWorld> worldOf(const fs::path& dir, const fs::path& out, bool zips) {
    if (zips && dir.extension() == ".zip" && fs::is_regular_file(dir)) {
        try {
            return unzipWorld(readFile(dir));
        } catch (const PackError& e) {
            throw FileError(dir.string() + ": " + e.what());
        }
    }
    PackedWorld world;
    world.name = worldNameOf(dir);
    world.source = readSourceFiles(dir);
    world.plays = readPlays(dir);
    if (!world.source.empty()) {
        SourceCheck checked = checkSource(world.source);
        if (report(std::cerr, dir, std::move(checked.findings), false)) {
            std::cerr << "fief-world: " << out.string() << ": nothing written\n";
            return std::nullopt;
        }
        world.built = encodeWorld(checked.world);
    } else if (isWorldDirectory(dir)) {
        world.built = readWorldFiles(dir);
        world.source = emitSource(decodeWorld(world.built));
    } else {
        throw FileError(dir.string() + ": holds neither a world source nor a world's files");
    }
    return world;
}

// Nothing is written over a file that holds other bytes.
void writeNew(const fs::path& out, const Bytes& zip, std::string_view command) {
    std::error_code ec;
    if (fs::exists(out, ec) || fs::is_symlink(out, ec)) {
        if (fs::is_regular_file(out, ec) && readFile(out) == zip) return;
        throw FileError(out.string() + ": already exists; " + std::string(command) + " writes no file over another");
    }
    writeFileReplacing(out, zip);
}

int pack(const fs::path& dir, const fs::path& out) {
    const std::optional<PackedWorld> world = worldOf(dir, out, false);
    if (!world) return failed;
    Bytes zip;
    try {
        zip = zipWorld(*world);
    } catch (const PackError& e) {
        throw FileError(dir.string() + ": " + e.what());
    }
    writeNew(out, zip, "pack");
    return clean;
}

// The built web page the site is made of: the one named, or the one
// installed with this program (PREFIX/share/fief-suite/site beside
// PREFIX/bin), or the one tools/build-web.sh builds in this source tree.
std::optional<fs::path> webPage(const std::optional<fs::path>& named, std::vector<fs::path>& looked) {
    std::vector<fs::path> places;
    if (named) {
        places.push_back(*named);
    } else {
        std::error_code ec;
        const fs::path self = fs::read_symlink("/proc/self/exe", ec);
        if (!ec) places.push_back(self.parent_path().parent_path() / SUITE_INSTALLED_SITE);
        places.push_back(SUITE_BUILT_SITE);
    }
    for (const fs::path& place : places) {
        looked.push_back(place);
        std::error_code ec;
        if (fs::is_regular_file(place / playerPageName, ec)) return place;
    }
    return std::nullopt;
}

int site(const fs::path& dir, const fs::path& out, const std::optional<fs::path>& named) {
    std::vector<fs::path> looked;
    const std::optional<fs::path> page = webPage(named, looked);
    if (!page) {
        std::string places;
        for (const fs::path& place : looked) places += (places.empty() ? "" : ", ") + place.string();
        std::cerr << "fief-world: no built web page with " << playerPageName << " in " << places
                  << ": build it with tools/build-web.sh, or name one with --site DIR\n";
        return failed;
    }
    const std::optional<PackedWorld> world = worldOf(dir, out, true);
    if (!world) return failed;
    Bytes zip;
    try {
        zip = zipSite(*world, *page);
    } catch (const PackError& e) {
        throw FileError(dir.string() + ": " + e.what());
    }
    writeNew(out, zip, "site");
    return clean;
}

// Without a name, the zip takes the world's, with the ending by which the
// desktop knows a packed world.
int packNamed(const fs::path& dir) {
    const fs::path out = worldNameOf(dir) + ".world.zip";
    const int status = pack(dir, out);
    if (status == clean) std::cout << out.string() << "\n";
    return status;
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
    // An empty dir means no folder was given, which is what main passes when there is one operand.
    const fs::path target = dir.empty() ? besideZip(zip, world) : dir;
    writeUnpackedWorld(world, target);
    // The bare path is all that goes to stdout, so a calling script can capture it; errors go to
    // stderr.
    if (dir.empty()) std::cout << target.string() << "\n";
    return clean;
}

// The world's five files, from a world's zip (its recordings into `plays`),
// compiled from a source (whose errors are reported as check reports them;
// world files beside it may be older), or from a folder of world files alone.
std::optional<WorldFiles> worldToPlay(const fs::path& dir, std::map<std::string, Bytes>& plays) {
    if (dir.extension() == ".zip" && fs::is_regular_file(dir)) {
        try {
            PackedWorld world = unzipWorld(readFile(dir));
            plays = std::move(world.plays);
            return world.built;
        } catch (const PackError& e) {
            std::cerr << "fief-world: " << dir.string() << ": " << e.what() << "\n";
            return std::nullopt;
        }
    }
    const SourceFiles source = readSourceFiles(dir);
    if (source.empty() && isWorldDirectory(dir)) return readWorldFiles(dir);
    SourceCheck checked = checkSource(source);
    if (report(std::cerr, dir, std::move(checked.findings), false)) return std::nullopt;
    return encodeWorld(checked.world);
}

// When keys is unset, every recording in the world's plays folder is played.
struct TestOptions {
    fs::path dir;
    std::optional<fs::path> keys;
    world_play::PlayEnd expected = world_play::PlayEnd::exit;
    fs::path out = ".";
};

// Options and operands may come in any order: "demo --expect stop a.keys" gives dir "demo", keys
// "a.keys" and expected stop. Whenever the result is empty, why holds the text for usage.
std::optional<TestOptions> testOptions(int operands, char** args, std::string& why) {
    TestOptions options;
    std::vector<std::string_view> positional;
    for (int i = 0; i < operands; ++i) {
        const std::string_view arg = args[i];
        // Any other word counts as an operand, so a misspelt option is taken for a path or makes
        // the count wrong.
        if (arg != "--expect" && arg != "--out") {
            positional.push_back(arg);
            continue;
        }
        if (i + 1 >= operands) {
            why = "test: " + std::string(arg) + " needs a value";
            return std::nullopt;
        }
        // Steps past the value, so the loop does not take it for an operand on its next turn.
        const std::string_view value = args[++i];
        if (arg == "--out") {
            options.out = value;
        } else if (auto end = world_play::expectedEnd(value)) {
            options.expected = *end;
        } else {
            why = "test: --expect takes exit, gameover or stop, not \"" + std::string(value) + "\"";
            return std::nullopt;
        }
    }
    // The world is required and the recording optional, hence one or two.
    if (positional.empty() || positional.size() > 2) {
        why = "test: wrong number of operands";
        return std::nullopt;
    }
    options.dir = positional[0];
    if (positional.size() == 2) options.keys = positional[1];
    return options;
}

// One line a play: where it ended, after how many frames, and whether that
// was expected. The recording is the file `keys`, or `packed` (from a zip),
// shown as that file.
bool playOne(const WorldFiles& world, const fs::path& keys, const TestOptions& options, const fs::path& out,
             const std::string& finalName, const Bytes* packed = nullptr) {
    host::KeyScript script;
    try {
        script = packed ? host::parseKeyScript({reinterpret_cast<const char*>(packed->data()), packed->size()},
                                               keys.string())
                        : host::loadKeyScript(keys.string());
    } catch (const host::ScriptError& e) {
        std::cout << e.what() << "\n";
        return false;
    }
    const world_play::PlayResult result = world_play::playWorld(world, std::move(script), out, finalName);
    const bool asExpected = result.end == options.expected;
    std::cout << keys.string() << ": " << world_play::endName(result.end)
              << (result.message.empty() ? "" : " (" + result.message + ")") << " after " << result.frames
              << " frames, " << (out / (finalName + ".png")).string();
    if (asExpected)
        std::cout << ": ok\n";
    else
        std::cout << ": expected " << world_play::endName(options.expected) << "\n";
    return asExpected;
}

// A single recording writes final.png into OUT; the plays of a folder (or of
// a zip) write theirs, and their shots, into OUT/NAME/ each.
int test(const TestOptions& options) {
    std::map<std::string, Bytes> packed;
    const std::optional<WorldFiles> world = worldToPlay(options.dir, packed);
    if (!world) return failed;
    if (options.keys) return playOne(*world, *options.keys, options, options.out, "final") ? clean : failed;
    std::vector<fs::path> plays;
    for (const auto& [name, bytes] : packed) plays.push_back(options.dir / playsFolder / name);
    std::error_code error;
    if (packed.empty())
        for (const fs::directory_entry& entry : fs::directory_iterator(options.dir / playsFolder, error))
            if (entry.path().extension() == ".keys") plays.push_back(entry.path());
    std::sort(plays.begin(), plays.end());
    if (plays.empty()) {
        if (fs::is_regular_file(options.dir, error))  // a zip: its plays/ is no folder to name
            std::cerr << "fief-world: " << options.dir.string()
                      << ": no recordings (plays/*.keys) in the zip to play\n";
        else
            std::cerr << "fief-world: " << (options.dir / playsFolder).string() << ": no recordings (*.keys) to play\n";
        return failed;
    }
    int passed = 0;
    for (const fs::path& play : plays) {
        const std::string name = play.stem().string();
        const auto inZip = packed.find(play.filename().string());
        passed += playOne(*world, play, options, options.out / name, "final",
                          inZip == packed.end() ? nullptr : &inZip->second);
    }
    std::cout << options.dir.string() << ": " << passed << " of " << plays.size() << " plays as expected\n";
    return passed == int(plays.size()) ? clean : failed;
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto answered = host::answerStandardOption(argc, argv, "fief-world", usageText)) return *answered;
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
        if (command == "pack" && operands == 1) return packNamed(first);
        if (command == "site" && (operands == 2 || (operands == 4 && std::string_view(argv[4]) == "--site")))
            return site(first, argv[3], operands == 4 ? std::optional<fs::path>(argv[5]) : std::nullopt);
        if (command == "unpack" && (operands == 1 || operands == 2)) return unpack(first, operands == 2 ? argv[3] : "");
        if (command == "test") {
            std::string why;
            const std::optional<TestOptions> options = testOptions(operands, argv + 2, why);
            return options ? test(*options) : usage(why);
        }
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
                         command == "ops" || command == "palette" || command == "pack" || command == "unpack" ||
                         command == "site"
                     ? std::string(command) + ": wrong number of operands"
                     : "unknown subcommand \"" + std::string(command) + "\"");
}
