// Names, reads and system errors for the machine's files.
#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/error.h"

namespace platform {

namespace {

// "DATA/WORLD.PAL" → "DATA/" and "WORLD.PAL"; "WORLD.PAL" → "" and "WORLD.PAL".
std::string directoryOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }
std::string baseOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

void checkName(const Text& name) {
    if (name.empty()) fail(msg::badFileName, "an empty file name");
    if (name.find('\0') != Text::npos) fail(msg::badFileName, "a file name holding a NUL byte");
    bool leaves = name.front() == '/';
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find('/', start), name.size());
        leaves = leaves || name.compare(start, end - start, "..") == 0;
        start = end + 1;
    }
    if (leaves) fail(msg::badFileName, name + ": the name leads out of the working directory");
    if (baseOf(name).empty()) fail(msg::badFileName, name + ": the name ends in a directory");
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool isDirectory(const std::string& path) {
    struct stat info;
    return stat(path.empty() ? "." : path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

const char* messageFor(int error) {
    switch (error) {
        case ENOENT: return msg::fileNotFound;
        case ENOTDIR: return msg::pathNotFound;
        case EACCES:
        case EPERM: return msg::permissionDenied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return msg::diskFull;
        case EIO: return msg::deviceIoError;
        case ENAMETOOLONG:
        case EINVAL: return msg::badFileName;
        default: return msg::pathFileAccessError;
    }
}

}  // namespace

std::string diskPath(const Text& name) {
    checkName(name);
    struct stat info;
    if (stat(name.c_str(), &info) == 0 || errno != ENOENT) return name;
    // Files copied from other systems often arrive with lower-case names.
    // Among several matches the first in byte order is taken, so the choice
    // does not depend on the order the directory lists them.
    const std::string directory = directoryOf(name);
    const std::string base = baseOf(name);
    DIR* listing = opendir(directory.empty() ? "." : directory.c_str());
    if (listing == nullptr) return name;
    std::string match;
    while (const dirent* entry = readdir(listing)) {
        const std::string candidate = entry->d_name;
        if (sameIgnoringCase(candidate, base) && (match.empty() || candidate < match)) match = candidate;
    }
    closedir(listing);
    return match.empty() ? name : directory + match;
}

namespace {

[[noreturn]] void failWithDetail(int error, const std::string& detail, const std::string& path) {
    if (error == ENOENT && !isDirectory(directoryOf(path))) fail(msg::pathNotFound, detail);
    fail(messageFor(error), detail);
}

}  // namespace

void failSystem(int error, const Text& name, const std::string& path) {
    failWithDetail(error, name + ": " + std::generic_category().message(error), path);
}

void failWrite(const WriteError& error, const Text& name) {
    const std::string failed = error.file == name ? "" : " (" + error.file + ")";
    failWithDetail(error.error, name + failed + ": " + error.reason, error.file);
}

int openForReading(const Text& name, const std::string& path, bool create) {
    // Without a writer a pipe would hold up the open itself: open without
    // waiting, then refuse whatever is not a regular file.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (create ? O_CREAT : 0), 0666);
    if (fd < 0) failSystem(errno, name, path);
    struct stat info;
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        close(fd);
        failSystem(EISDIR, name, path);
    }
    // A device or a pipe has no end to read to (a text record file on one
    // would be read for ever) and no bytes to read by position.
    if (!S_ISREG(info.st_mode)) {
        close(fd);
        fail(msg::pathFileAccessError, name + ": not a regular file (a device or a pipe)");
    }
    return fd;
}

size_t readAt(int fd, uint64_t offset, std::span<uint8_t> out, const Text& name, const std::string& path) {
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = pread(fd, out.data() + done, out.size() - done, off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failSystem(errno, name, path);
        if (n == 0) break;
        done += size_t(n);
    }
    return done;
}

DescriptorCloser::~DescriptorCloser() {
    if (fd >= 0) close(fd);
}

}  // namespace platform
