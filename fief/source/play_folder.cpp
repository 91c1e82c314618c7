// The play folder, and fief run in a folder in each of the three ways.
#include "fief/source/play_folder.h"

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "fief/frame_loop.h"
#include "fief/source/world_dirs.h"
#include "platform/file_writer.h"
#include "platform/working_folder.h"

namespace fief_source {

namespace {

namespace fs = std::filesystem;

// Builds a world in a temporary folder and runs fief on it, either inside a running program, as a
// whole run, or for its start-up alone. An empty path_ is the one sign of failure: the constructor
// reports trouble through why_ rather than by throwing for a failed write, and the destructor
// removes only a folder that path_ names. The three functions take any folder name, so a
// PlayFolder that supplies it must outlive the call.
constexpr char folderPattern[] = "fief-play-XXXXXX";
constexpr char noFolder[] = "no temporary folder";
constexpr char folderIn[] = " in ";
constexpr char noFile[] = "cannot write the temporary ";

}  // namespace

PlayFolder::PlayFolder(platform::Machine& m, const WorldFiles& world) {
    const std::string scratch = m.scratchFolder();
    std::string pattern = (fs::path(scratch) / folderPattern).string();
    // An empty scratch name is tested first, so no folder is ever made relative to the current
    // one. mkdtemp writes the chosen name over the X's, hence the writable string.
    if (scratch.empty() || !::mkdtemp(pattern.data())) {
        why_ = noFolder + (scratch.empty() ? std::string() : folderIn + scratch);
        return;
    }
    path_ = pattern;
    std::vector<platform::FileContents> files;
    for (const auto& [name, bytes] : namedWorldFiles(world))
        files.push_back({(fs::path(path_) / name).string(), *bytes});
    try {
        platform::writeWholeFiles(files);
    } catch (const platform::WriteError& error) {
        why_ = noFile + fs::path(error.file).filename().string();
        // The error code overload keeps a failed removal from throwing. Removal has to precede the
        // clear, which then leaves the destructor nothing to do.
        std::error_code ec;
        fs::remove_all(path_, ec);
        path_.clear();
    }
}

PlayFolder::~PlayFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
}

platform::RunOutcome playInside(platform::Machine& m, fief::FiefState& s, const std::string& folder,
                                std::optional<fief::SetDown> at) {
    return platform::runInside(
        m, [&s, at](platform::Machine& inner) { fief::runFiefOn(inner, s, at); }, fief::moduleName, folder);
}

platform::RunOutcome playWhole(platform::Machine& m, fief::FiefState& s, const std::string& folder) {
    // A named object, so that it lives until the run below has returned.
    const platform::WorkingFolder inFolder(folder);
    if (inFolder.error() != 0)
        throw FileError(folder + ": cannot enter the folder: " + std::strerror(inFolder.error()));
    return platform::runProgram(m, [&s](platform::Machine& machine) { fief::runFiefOn(machine, s); });
}

void startIn(platform::Machine& m, fief::FiefState& s, const std::string& folder) {
    const platform::WorkingFolder inFolder(folder);
    if (inFolder.error() != 0)
        throw FileError(folder + ": cannot enter the world directory: " + std::strerror(inFolder.error()));
    fief::startFief(m, s);
}

}  // namespace fief_source
