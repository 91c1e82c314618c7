/*
 * Turns a command line into the folder a program works in, and changes to it. enterProgramFolder
 * first answers the standard options, then picks the folder from the argument, the current folder
 * or the launch's default; it makes and fills it where the rule says so, rebuilds stale world
 * files, checks the result and only then calls chdir. An empty result lets the program go on, a
 * number is the status to exit with. The suite's other commands run as child processes from the
 * program's own folder. launchHelp describes the same Launch fields, so a change in one must be
 * matched in the other.
 */
#include "host/sdl/command_line.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <vector>

#include "host/common/standard_options.h"

extern char** environ;

namespace host {

namespace {

namespace fs = std::filesystem;

// Exit statuses: wrongUsage is for a command line that cannot be followed, and makes complain add
// the hint at --help.
constexpr int failed = 1, wrongUsage = 2;
constexpr std::string_view packageName = SUITE_PACKAGE;
constexpr std::string_view dataPrefix = "build/";  // a default folder under it is the suite's own data

// Splits at white space, so a name in a Launch list cannot hold a space; empty text gives no
// words.
std::vector<std::string> words(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

std::string lower(std::string text) {
    // The unsigned char matters: tolower is undefined for the negative values a plain char may
    // hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Compares names without regard to case. A folder that cannot be opened yields no entries, and so
// false, as does an empty list.
bool holdsAnyOf(const fs::path& dir, std::string_view files) {
    std::vector<std::string> wanted = words(files);
    for (std::string& name : wanted) name = lower(name);
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
        if (std::find(wanted.begin(), wanted.end(), lower(entry.path().filename().string())) != wanted.end())
            return true;
    }
    return false;
}

bool suiteData(const Launch& launch) { return launch.defaultFolder.starts_with(dataPrefix); }

bool isZip(const fs::path& path) { return lower(path.extension().string()) == ".zip"; }

std::string joined(std::string_view files) {
    std::string out;
    for (const std::string& name : words(files)) out.append(out.empty() ? "" : ", ").append(name);
    return out;
}

// Hands the status back, so that a caller can report and return in one statement.
int complain(const Launch& launch, const std::string& message, int status) {
    std::fprintf(stderr, "%s: %s\n", std::string(launch.name).c_str(), message.c_str());
    if (status == wrongUsage) std::fprintf(stderr, "Try '%s --help'.\n", std::string(launch.name).c_str());
    return status;
}

// Runs a command of the suite from the program's own folder.
bool runSuiteCommand(std::vector<std::string> command) {
    // A launch without a first command has nothing to run, which counts as success.
    if (command.empty()) return true;
    std::error_code error;
    const fs::path own = fs::read_symlink("/proc/self/exe", error).parent_path();
    // posix_spawn does not search PATH, so the command needs its full path: the one beside this
    // binary is run.
    command[0] = (own / command[0]).string();
    std::vector<char*> argv;
    // These pointers reach into the strings of command, which must stay unchanged until the spawn.
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    // A signal can interrupt the wait while the child still runs; it is then taken up again.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    // A child ended by a signal has no exit status and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A folder holding a world's source plays what was saved there last: its
// files are missing or older than the source.
bool sourceIsNewer(const fs::path& dir, const Launch& launch) {
    std::error_code error;
    bool held = false;
    for (const std::string& source : words(launch.source)) held = held || fs::is_regular_file(dir / source, error);
    // Without any source there is nothing to build from, even when the built files are missing.
    if (!held) return false;
    for (const std::string& name : words(launch.files)) {
        const auto built = fs::last_write_time(dir / name, error);
        if (error) return true;
        for (const std::string& source : words(launch.source)) {
            const auto written = fs::last_write_time(dir / source, error);
            // One source newer than one built file is enough. Equal times count as up to date, and
            // a listed source that is absent is passed over.
            if (!error && written > built) return true;
        }
    }
    return false;
}

}  // namespace

namespace {

fs::path programFolder() {
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error).parent_path();
}

}  // namespace

fs::path installedDataFolder() {
    std::error_code error;
    // A program in /usr/bin looks under /usr/share.
    const fs::path installed = programFolder().parent_path() / "share" / packageName;
    return fs::is_directory(installed, error) ? installed : fs::path();
}

fs::path suiteDataFolder() {
    const fs::path installed = installedDataFolder();
    // With no installed data, the folder above the program's own stands in: for build/bin/fief
    // that is build.
    return installed.empty() ? programFolder().parent_path() : installed;
}

fs::path userDataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // An empty or relative XDG_DATA_HOME is ignored, as the XDG convention asks.
    if (data && *data == '/') return fs::path(data) / packageName;
    const char* home = std::getenv("HOME");
    // Without HOME the path is relative, so it holds only until the working folder changes.
    return fs::path(home && *home ? home : ".") / ".local" / "share" / packageName;
}

std::string launchHelp(const Launch& launch) {
    const std::string name(launch.name);
    std::string about(launch.about);
    // Only the first letter is raised; the guard keeps an empty text from being indexed.
    if (!about.empty()) about[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(about[0])));
    std::string out = "usage: " + name;
    if (launch.folder == FolderRule::none) {
        out += "\n       " + name + " --help | --version\n" + about + ".\n";
        return out;
    }
    const bool demo = suiteData(launch);
    out += launch.zipWorld ? " [DIR | WORLD.zip]" : " [DIR]";
    out += "\n       " + name + (demo ? " --demo" : " --user-folder");
    out += "\n       " + name + " --help | --version\n" + about + ".\n\n";
    const std::string files = joined(launch.files);
    out += "It reads and writes its files (" + files + ") in the folder it works in.\n";
    if (demo)
        out +=
            "Started without DIR, it works in the current folder when that holds any of them, else\n"
            "in the demo world installed with the suite.\n";
    else
        out += "Started without DIR, it works in the current folder.\n";
    // FolderRule::none has already returned above, so the choice is between a folder that must
    // exist and one that is made.
    out += launch.folder == FolderRule::existing ? "  DIR            the folder to work in (it must exist)\n"
                                                 : "  DIR            the folder to work in, made when missing\n";
    if (launch.zipWorld)
        out +=
            "  WORLD.zip      a world packed by fief-world pack: unpacked beside the zip into a folder\n"
            "                 of the world's name (missing, empty, or holding just that world), or\n"
            "                 into ~/.local/share/" +
            std::string(packageName) + "/unpacked/ when the zip's folder cannot be written\n";
    if (demo)
        out += "  --demo         the demo world installed with the suite, wherever it is started\n";
    else
        out += "  --user-folder  the folder ~/.local/share/" + std::string(packageName) + "/" +
               std::string(launch.defaultFolder) + " (what the desktop's menu starts)\n";
    if (!launch.first.empty())
        out += "A folder holding none of the files first gets what `" + std::string(launch.first) + "` makes.\n";
    if (!launch.source.empty())
        out += "A folder named holding a world's source (" + joined(launch.source) +
               ") gets its files built from it first\nwhen they are missing or older than the source.\n";
    out += "  --help         this text\n  --version      the name and version\n";
    return out;
}

std::optional<int> enterProgramFolder(int argc, char** argv, const Launch& launch, WorldUnpacker unpack) {
    // Comes before any folder is looked at or made, so help works anywhere and changes nothing.
    if (const auto answered = answerStandardOption(argc, argv, launch.name, launchHelp(launch))) return answered;
    const bool demo = suiteData(launch);
    const std::string_view ownOption = demo ? "--demo" : "--user-folder";
    if (argc > 2 || (argc == 2 && launch.folder == FolderRule::none))
        return complain(launch, "too many arguments", wrongUsage);
    const std::string given = argc == 2 ? argv[1] : "";
    // A folder whose name begins with a dash can still be given as ./-name.
    if (given.starts_with("-") && given != ownOption)
        return complain(launch, "unknown option \"" + given + "\"", wrongUsage);
    if (launch.folder == FolderRule::none) return std::nullopt;

    std::error_code error;
    fs::path folder;
    bool unpacked = false;
    // The prefix is cut off because suiteDataFolder already stands for it: build/demo becomes demo
    // under that folder.
    const fs::path own = demo ? suiteDataFolder() / launch.defaultFolder.substr(dataPrefix.size())
                              : userDataFolder() / launch.defaultFolder;
    if (given == ownOption) {
        folder = own;
    } else if (!given.empty() && launch.zipWorld && isZip(given) && fs::is_regular_file(given, error)) {
        try {
            folder = unpack(fs::absolute(given), userDataFolder() / "unpacked");
            // Keeps the date comparison below from rebuilding what was just unpacked.
            unpacked = true;
        } catch (const std::exception& e) {
            // Whatever the unpacker throws ends the start with its message.
            return complain(launch, e.what(), failed);
        }
        std::printf("%s is unpacked in %s\n", given.c_str(), folder.string().c_str());
        // Otherwise the line could wait in the buffer while a child process writes ahead of it.
        std::fflush(stdout);
    } else if (!given.empty()) {
        // A name ending in .zip that is no regular file also lands here, as a folder name.
        folder = given;
        if (launch.folder == FolderRule::existing && !fs::is_directory(folder, error))
            return complain(launch, given + " is not a folder", wrongUsage);
    } else {
        folder = ".";
        // Source alone also keeps the program in the current folder; the demo is taken only when
        // neither source nor files are there.
        if (demo && !holdsAnyOf(folder, launch.files) && !holdsAnyOf(folder, launch.source)) folder = own;
    }
    if (launch.folder == FolderRule::made) {
        fs::create_directories(folder, error);
        // The folder's existence decides, not the error of the call before.
        if (!fs::is_directory(folder, error)) return complain(launch, folder.string() + " cannot be made", failed);
        std::vector<std::string> first = words(launch.first);
        if (!first.empty()) first.push_back(fs::absolute(folder).string());  // nothing to run without one
        // The first command runs only in a folder holding none of the files, so it never replaces
        // a world already there.
        if (!holdsAnyOf(folder, launch.files) && !runSuiteCommand(first))
            return complain(launch, "`" + std::string(launch.first) + "` failed in " + folder.string(), failed);
    }
    // A zip's files were built from its source; only their dates say otherwise.
    // Started in the folder itself, with no folder named, the program plays the
    // files as they are (fief then says they are older than the source).
    if (!unpacked && !given.empty() && sourceIsNewer(folder, launch)) {
        const std::string dir = fs::absolute(folder).string();
        if (!runSuiteCommand({"fief-world", "build", dir, dir}))
            return complain(launch,
                            "the source in " + folder.string() + " does not build (the errors above): mend it (mason " +
                                folder.string() + " lists them too) and start again",
                            failed);
        std::fprintf(stderr, "%s: the world files in %s were missing or older than its source: built them from it\n",
                     std::string(launch.name).c_str(), folder.string().c_str());
    }
    // Only an existing folder must hold files by now; a made one may stay empty when the launch
    // has no first command.
    if (!holdsAnyOf(folder, launch.files) && launch.folder == FolderRule::existing)
        return complain(launch, folder.string() + " holds none of " + joined(launch.files), failed);
    // Comes last because folder may be relative to where the program was started, and the steps
    // above still use it.
    if (chdir(folder.c_str()) != 0) return complain(launch, "cannot change to " + folder.string(), failed);
    return std::nullopt;
}

}  // namespace host
