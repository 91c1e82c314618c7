// A window program's command line: --help and --version, and the folder the
// program works in (a program reads and writes its files in its working
// directory), chosen by its launch description (NAME/launch.txt) as ./run
// chooses it, with the places of an installed suite.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace host {

enum class FolderRule { none, existing, made };

// A program's launch description, generated from NAME/launch.txt by the build.
struct Launch {
    std::string_view name = "";
    std::string_view about = "";
    FolderRule folder = FolderRule::none;
    std::string_view files = "";          // the program's own files, blank-separated, in any case
    std::string_view defaultFolder = "";  // build/… is the suite's data (a demo); else a folder of the user's
    std::string_view first = "";   // a command of the suite run with the folder last, in one holding none of the files
    bool zipWorld = false;         // takes a world packed by fief-world pack
    std::string_view source = "";  // a world's source files, from which `files` are built when older
};

// Unpacks a packed world for the program and gives the folder it went into;
// `ownWorlds` is where it goes when the zip's own folder cannot be written.
// Throws with a message naming the zip when the zip is refused.
using WorldUnpacker = std::filesystem::path (*)(const std::filesystem::path& zip,
                                                const std::filesystem::path& ownWorlds);

// The folder of the suite's installed data: PREFIX/share/fief-suite beside
// the program's PREFIX/bin, or the build folder the program was built in.
std::filesystem::path suiteDataFolder();
// The same of an installed program only: empty when it runs from its build.
std::filesystem::path installedDataFolder();

// The user's own folder of the suite: $XDG_DATA_HOME/fief-suite (by default
// ~/.local/share/fief-suite).
std::filesystem::path userDataFolder();

// Reads the command line and moves into the folder to work in. A status to
// exit with when the program is not to run: after --help or --version (0), a
// usage error (2), or a folder or world that cannot be used (1), each said
// on standard error.
std::optional<int> enterProgramFolder(int argc, char** argv, const Launch& launch, WorldUnpacker unpack = nullptr);

// The --help text (usage on standard output).
std::string launchHelp(const Launch& launch);

}  // namespace host
