// File access for the world folders and source folders that fief-world and
// mason read and write.
#include "fief/source/world_dirs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "fief/source/item_source.h"
#include "fief/source/map_source.h"
#include "fief/source/raw_source.h"
#include "fief/source/script_source.h"
#include "platform/file_writer.h"

namespace fief_source {

namespace fs = std::filesystem;

namespace {

// Far beyond any world file or source; a device or a stray huge file is not one.
constexpr size_t maxFileBytes = 64u << 20;

// Reads errno, so it must run before any other call that can change it; readFile therefore keeps
// the text in a string before it closes the file.
std::string reason() { return std::strerror(errno); }

}  // namespace

// Through the one writer, all files together: every file is checked and
// written aside before the first one takes its name.
void writeFilesTogether(const fs::path& dir, const NamedFiles& files) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) throw FileError(dir.string() + ": cannot create the directory: " + ec.message());
    std::vector<platform::FileContents> contents;
    for (const auto& [name, bytes] : files) contents.push_back({(dir / name).string(), *bytes});
    try {
        // A WriteError holds file and reason apart; both are joined into a FileError here, so
        // callers of the functions in this file catch one type for reading and writing.
        platform::writeWholeFiles(contents);
    } catch (const platform::WriteError& error) {
        throw FileError(error.file + ": cannot write: " + error.reason);
    }
}

// The size is checked twice: once from the open file's status, and again while reading, since a
// file can grow in between.
Bytes readFile(const fs::path& path) {
    std::error_code ec;
    // Opening a directory for reading succeeds on Unix, so without this test it would be reported
    // further down as a device or a pipe.
    if (fs::is_directory(path, ec)) throw FileError(path.string() + ": is a directory, not a file");
    // Opened without waiting, so that a pipe of that name nobody writes is
    // refused rather than waited on for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw FileError(path.string() + ": cannot read: " + reason());
    struct stat info;
    // The open descriptor is asked, not the path, so the file judged is the file read even if the
    // name is given to another meanwhile.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw FileError(path.string() + ": not a regular file (a device or a pipe)");
    }
    if (uint64_t(info.st_size) > maxFileBytes) {
        ::close(fd);
        throw FileError(path.string() + ": larger than 64 MiB");
    }
    // From here the stream owns the descriptor and fclose closes both; only when fdopen fails must
    // the descriptor be closed by hand.
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        const std::string why = reason();
        ::close(fd);
        throw FileError(path.string() + ": cannot read: " + why);
    }
    Bytes bytes;
    std::array<uint8_t, 65536> buffer;
    size_t got;
    // Stops once the limit is passed, so at most one buffer (65536 bytes) beyond it is kept. A
    // file of exactly 67108864 bytes still passes: one more read returns 0 and ends the loop.
    while (bytes.size() <= maxFileBytes && (got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0)
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + got);
    // Error flag and errno text are both taken before fclose, which ends the stream and may change
    // errno. The text means something only when the flag is set.
    const bool failed = std::ferror(file);
    const std::string why = reason();
    std::fclose(file);
    if (failed) throw FileError(path.string() + ": cannot read: " + why);
    if (bytes.size() > maxFileBytes) throw FileError(path.string() + ": larger than 64 MiB");
    return bytes;
}

// Only the map's name is looked up, nothing is opened; a folder that cannot be examined counts as
// no world.
bool isWorldDirectory(const fs::path& dir) {
    std::error_code ec;
    return fs::exists(dir / imageFileNames[mapFile], ec);
}

// All five files must be there: readFile throws for the first one missing, unlike readSourceFiles,
// which skips what is absent.
WorldFiles readWorldFiles(const fs::path& dir) {
    platform::finishInterruptedSaves(dir.string());
    WorldFiles files;
    for (int f = 0; f < 4; ++f) files.images[f] = readFile(dir / imageFileNames[f]);
    files.scripts = readFile(dir / scriptFileName);
    return files;
}

// The list points into `files`, which must outlive it and stay unchanged until the list has been
// used.
NamedFiles namedWorldFiles(const WorldFiles& files) {
    return {{imageFileNames[paletteFile], &files.images[paletteFile]},
            {imageFileNames[tileFile], &files.images[tileFile]},
            {imageFileNames[itemFile], &files.images[itemFile]},
            {scriptFileName, &files.scripts},
            {imageFileNames[mapFile], &files.images[mapFile]}};
}

void writeWorldFiles(const fs::path& dir, const WorldFiles& files) { writeFilesTogether(dir, namedWorldFiles(files)); }

// A source that is absent gets no key in the result, so a caller can tell a missing file from an
// empty one.
SourceFiles readSourceFiles(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw FileError(dir.string() + ": not a directory");
    platform::finishInterruptedSaves(dir.string());
    SourceFiles files;
    for (const char* name : sourceFileNames)
        if (fs::exists(dir / name, ec)) files[name] = readFile(dir / name);
    return files;
}

void writeNewSourceFiles(const fs::path& dir, const SourceFiles& files) {
    // Every name is looked up before anything is written, so a refusal leaves the directory
    // untouched.
    std::error_code ec;
    for (const char* name : sourceFileNames)
        if (fs::exists(dir / name, ec))
            throw FileError((dir / name).string() +
                            ": already exists; dump writes only into a directory without sources");
    std::vector<std::pair<std::string, const Bytes*>> list;
    for (const auto& [name, bytes] : files) list.push_back({name, &bytes});
    writeFilesTogether(dir, list);
}

void writeFileReplacing(const fs::path& path, const Bytes& bytes) {
    // A bare name such as "map.txt" has an empty parent path, which cannot be created as a
    // directory; "." stands in for it.
    writeFilesTogether(path.parent_path().empty() ? fs::path(".") : path.parent_path(),
                       {{path.filename().string(), &bytes}});
}

}  // namespace fief_source
