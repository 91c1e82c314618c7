// Whole-file saves: by a renamed temporary file where that is invisible to
// the user, else in place after the new contents are ready.
#include "platform/file_writer.h"

#include "platform/save_journal.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

namespace platform {

namespace {

constexpr char temporaryMark[] = ".save-";
constexpr int maxLinkHops = 40;        // as the system's own limit on a path
constexpr size_t maxBaseInName = 200;  // leaves room for the mark within a file name's 255 bytes
constexpr int temporaryAttempts = 100;

std::string directoryOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }
std::string baseOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }
const char* folderName(const std::string& folder) { return folder.empty() ? "." : folder.c_str(); }

std::string reasonFor(int error) { return std::generic_category().message(error); }

[[noreturn]] void refuse(const std::string& file, int error) { throw WriteError(file, error, reasonFor(error)); }

// The file a save of `path` writes: `path`, or the end of its chain of links.
struct Target {
    std::string path;
    bool exists = false;
    struct stat info {};
};

Target resolve(const std::string& path) {
    Target target{path};
    for (int hop = 0;; ++hop) {
        if (lstat(target.path.c_str(), &target.info) != 0) {
            if (errno != ENOENT) refuse(target.path, errno);
            return target;  // a new file, or a link whose target is still to be made
        }
        if (!S_ISLNK(target.info.st_mode)) {
            target.exists = true;
            return target;
        }
        if (hop == maxLinkHops) refuse(path, ELOOP);
        std::string link(PATH_MAX, '\0');
        const ssize_t n = readlink(target.path.c_str(), link.data(), link.size());
        if (n < 0) refuse(target.path, errno);
        link.resize(size_t(n));
        target.path = link.front() == '/' ? link : directoryOf(target.path) + link;
    }
}

enum class Way { create, rename, inPlace };

struct Plan {
    Target target;
    Way way;
};

bool userMay(const std::string& path, int access) {
    return faccessat(AT_FDCWD, folderName(path), access, AT_EACCESS) == 0;
}

Plan planFor(const std::string& path) {
    Target target = resolve(path);
    const std::string folder = directoryOf(target.path);
    const int folderError = userMay(folder, W_OK | X_OK) ? 0 : errno;
    if (!target.exists) {
        if (folderError != 0) refuse(target.path, folderError);
        return {target, Way::create};
    }
    const struct stat& info = target.info;
    if (S_ISDIR(info.st_mode)) refuse(target.path, EISDIR);
    if (!S_ISREG(info.st_mode)) throw WriteError(target.path, ENODEV, "not a regular file (a device or a pipe)");
    // The rename would replace a read-only file as readily as any other, and
    // a privileged user could write into it: refuse it as writing would.
    if ((info.st_mode & 0222) == 0) throw WriteError(target.path, EROFS, "the file is read-only");
    if (!userMay(target.path, W_OK)) refuse(target.path, errno);
    const bool invisible = info.st_nlink == 1 && info.st_uid == geteuid() && folderError == 0;
    return {target, invisible ? Way::rename : Way::inPlace};
}

// A name beside `target` (in `folder`) that nothing has: ".NAME.save-XXXXXXXX".
std::string temporaryName(const std::string& folder, const std::string& target) {
    const std::string stem = folder + "." + baseOf(target).substr(0, maxBaseInName) + temporaryMark;
    struct stat info;
    std::string name;
    for (int attempt = 0; attempt < temporaryAttempts; ++attempt)
        if (name = stem + journal::randomDigits(); lstat(name.c_str(), &info) != 0 && errno == ENOENT) break;
    return name;
}

// Opens a file to be written in place, once it is known to be able to hold
// `size` bytes (its space reserved); the descriptor.
int openToFit(const std::string& target, size_t size) {
    const int fd = open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) refuse(target, errno);
    auto failed = [&](int error) {
        close(fd);
        refuse(target, error);
    };
    struct stat info;
    if (fstat(fd, &info) != 0) failed(errno);
    if (!S_ISREG(info.st_mode)) failed(ENODEV);
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur) failed(EFBIG);
// The browser's file system declares the flag but has no fallocate.
#if defined(FALLOC_FL_KEEP_SIZE) && !defined(__EMSCRIPTEN__)
    if (size > 0 && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(size)) != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
        failed(errno);
#endif
    return fd;
}

// One file of a save: how it is written, and the journal's entry for it
// (no temporary when it is written in place without one).
struct Step {
    Plan plan;
    std::span<const uint8_t> bytes;
    journal::Entry entry;
};

// The temporary files made so far, removed unless the save got past its renames.
struct Temporaries {
    std::vector<std::string> made;
    ~Temporaries() {
        for (const std::string& path : made) unlink(path.c_str());
    }
};

// The new contents in the step's temporary file, synced. False when the
// name was taken meanwhile. A file that could not be given the old one's
// group is written in place, since renaming would change what the user sees.
bool writeTemporary(Step& s, Temporaries& temporaries, bool journalled) {
    const std::string& path = s.entry.temporary;
    const std::string& target = s.plan.target.path;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) return false;
    if (fd < 0) refuse(target, errno);
    temporaries.made.push_back(path);
    auto failed = [&](int error) {
        close(fd);
        refuse(target, error);
    };
    if (s.plan.way == Way::rename) {
        const struct stat& old = s.plan.target.info;
        struct stat made;
        if (fstat(fd, &made) != 0) failed(errno);
        if (made.st_gid != old.st_gid && fchown(fd, uid_t(-1), old.st_gid) != 0) {
            s.plan.way = Way::inPlace;
            s.entry.inPlace = true;
            if (!journalled) {
                close(fd);
                s.entry.temporary.clear();
                return true;
            }
        } else if (fchmod(fd, old.st_mode & 07777) != 0) {
            failed(errno);
        }
    }
    int error = journal::writeAll(fd, s.bytes);
    if (error == 0 && fsync(fd) != 0) error = errno;
    if (error != 0) failed(error);
    close(fd);
    return true;
}

// One attempt at the save; false when a temporary's name was taken.
bool saveOnce(std::vector<Step>& steps, const std::string& home) {
    std::vector<journal::Entry> entries;
    for (Step& s : steps) {
        const bool inPlace = s.plan.way == Way::inPlace;
        const std::string& target = s.plan.target.path;
        s.entry = {inPlace, temporaryName(inPlace ? home : directoryOf(target), target), target};
        entries.push_back(s.entry);
    }
    // A folder that takes no journal (one the user may not write) gets the
    // files written in place straight away and the others one by one.
    std::optional<journal::Journal> saving = journal::Journal::begin(home, entries);
    Temporaries temporaries;
    for (Step& s : steps) {
        if (!saving && s.entry.inPlace) s.entry.temporary.clear();
        if (!s.entry.temporary.empty() && !writeTemporary(s, temporaries, saving.has_value())) return false;
    }
    for (const Step& s : steps)
        if (s.entry.inPlace) close(openToFit(s.plan.target.path, s.bytes.size()));
    if (saving) {
        entries.clear();
        for (const Step& s : steps) entries.push_back(s.entry);
        if (const int error = saving->commit(entries); error != 0) refuse(steps.front().plan.target.path, error);
    }
    for (const Step& s : steps)
        if (s.entry.inPlace) journal::writeInPlace(s.plan.target.path, s.bytes);
    for (const Step& s : steps)
        if (!s.entry.inPlace && rename(s.entry.temporary.c_str(), s.plan.target.path.c_str()) != 0)
            refuse(s.plan.target.path, errno);
    std::set<std::string> folders;
    for (const Step& s : steps)
        if (!s.entry.inPlace) folders.insert(directoryOf(s.plan.target.path));
    for (const std::string& folder : folders) journal::syncFolder(folder);
    return true;
}

}  // namespace

int journal::writeAll(int fd, std::span<const uint8_t> bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (n > 0)
            done += size_t(n);
        else if (n == 0)
            return EIO;
        else if (errno != EINTR)
            return errno;
    }
    return 0;
}

// The file's first byte changes only once the file can hold all the new ones.
void journal::writeInPlace(const std::string& target, std::span<const uint8_t> bytes) {
    const int fd = openToFit(target, bytes.size());
    auto failed = [&](int error, const char* afterwards) {
        close(fd);
        throw WriteError(target, error, reasonFor(error) + afterwards);
    };
    constexpr char partly[] = " (the file was written in place and holds part of the new contents)";
    if (const int error = journal::writeAll(fd, bytes); error != 0) failed(error, partly);
    if (ftruncate(fd, off_t(bytes.size())) != 0) failed(errno, partly);
    if (fsync(fd) != 0) failed(errno, "");
    if (close(fd) != 0) refuse(target, errno);
}

WriteError::WriteError(std::string failedFile, int systemError, std::string words)
    : std::runtime_error(failedFile + ": " + words),
      file(std::move(failedFile)),
      error(systemError),
      reason(std::move(words)) {}

void checkWritable(const std::string& path) { planFor(path); }

void writeWholeFile(const std::string& path, std::span<const uint8_t> bytes) {
    const FileContents file{path, bytes};
    writeWholeFiles({&file, 1});
}

void finishInterruptedSaves(const std::string& folder) {
    journal::recover(folder.empty() || folder.back() == '/' ? folder : folder + "/");
}

void writeWholeFiles(std::span<const FileContents> files) {
    if (files.empty()) return;
    std::vector<Step> steps;
    for (const FileContents& file : files) steps.push_back({planFor(file.path), file.bytes, {}});
    const std::string home = directoryOf(files.front().path);
    std::set<std::string> folders{home};
    for (const Step& s : steps) folders.insert(directoryOf(s.plan.target.path));
    for (const std::string& folder : folders) journal::recover(folder);
    for (int attempt = 0; attempt < temporaryAttempts; ++attempt)
        if (saveOnce(steps, home)) return;
    refuse(steps.front().plan.target.path, EEXIST);
}

}  // namespace platform
