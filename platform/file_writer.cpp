// Whole-file saves: by a renamed temporary file where that is invisible to
// the user, else in place after the new contents are ready.
#include "platform/file_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <random>
#include <system_error>
#include <vector>

namespace platform {

namespace {

constexpr char temporaryMark[] = ".save-";
constexpr size_t randomLength = 8;
constexpr char randomDigits[] = "0123456789abcdef";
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

std::string randomSuffix() {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::string suffix;
    for (size_t i = 0; i < randomLength; ++i) suffix += randomDigits[generator() % 16];
    return suffix;
}

bool isTemporaryName(const std::string& name) {
    const size_t mark = name.rfind(temporaryMark);
    if (name.front() != '.' || mark == std::string::npos || mark == 0) return false;
    const std::string suffix = name.substr(mark + std::strlen(temporaryMark));
    return suffix.size() == randomLength && suffix.find_first_not_of(randomDigits) == std::string::npos;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

int lockExclusively(int fd, int how) {
    int result;
    while ((result = flock(fd, how)) != 0 && errno == EINTR) {
    }
    return result;
}

// A temporary file of ours whose lock nobody holds was left by a save that
// did not finish: its writer is gone, since a writer keeps the lock from
// before its first byte until after its rename.
void removeLeftovers(const std::string& folder) {
    DIR* listing = opendir(folderName(folder));
    if (listing == nullptr) return;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (!isTemporaryName(name)) continue;
        const std::string path = folder + name;
        int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) fd = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;  // a link or a folder of that name is not ours, and blocks nothing
        struct stat opened, named;
        if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && lockExclusively(fd, LOCK_EX | LOCK_NB) == 0 &&
            lstat(path.c_str(), &named) == 0 && sameFile(opened, named)) {
            unlink(path.c_str());
        }
        close(fd);
    }
    closedir(listing);
}

struct Temporary {
    std::string path;
    int fd = -1;
};

// A fresh temporary file beside `target`, locked. A name is never shared:
// it is made exclusively, and one that a cleaning save removed between its
// making and its lock is given up for another.
Temporary makeTemporary(const std::string& target) {
    const std::string stem = directoryOf(target) + "." + baseOf(target).substr(0, maxBaseInName) + temporaryMark;
    for (int attempt = 0; attempt < temporaryAttempts; ++attempt) {
        Temporary t{stem + randomSuffix()};
        t.fd = open(t.path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (t.fd < 0 && errno == EEXIST) continue;
        if (t.fd < 0) refuse(target, errno);
        // Where the system has no locks (the browser's file system), a
        // temporary file is never taken for a leftover either.
        const bool locked = lockExclusively(t.fd, LOCK_EX) == 0 || errno == ENOSYS || errno == EOPNOTSUPP;
        struct stat info;
        if (locked && fstat(t.fd, &info) == 0 && info.st_nlink > 0) return t;
        close(t.fd);
    }
    refuse(target, EEXIST);
}

// Writes all of `bytes` from the start of the file; the system error, or 0.
int writeAll(int fd, std::span<const uint8_t> bytes) {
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

// The new contents in a temporary file beside the target, synced and still
// locked; none when the new file could not be given the old one's group, so
// that renaming would change what the user sees.
std::optional<Temporary> prepareTemporary(const Plan& plan, std::span<const uint8_t> bytes) {
    const Temporary t = makeTemporary(plan.target.path);
    auto giveUp = [&](int error) -> std::optional<Temporary> {
        unlink(t.path.c_str());
        close(t.fd);
        if (error != 0) refuse(plan.target.path, error);
        return std::nullopt;
    };
    if (plan.way == Way::rename) {
        const struct stat& old = plan.target.info;
        struct stat made;
        if (fstat(t.fd, &made) != 0) return giveUp(errno);
        if (made.st_gid != old.st_gid && fchown(t.fd, uid_t(-1), old.st_gid) != 0) return giveUp(0);
        if (fchmod(t.fd, old.st_mode & 07777) != 0) return giveUp(errno);
    }
    int error = writeAll(t.fd, bytes);
    if (error == 0 && fsync(t.fd) != 0) error = errno;
    if (error != 0) return giveUp(error);
    return t;
}

void discard(const Temporary& t) {
    unlink(t.path.c_str());
    close(t.fd);
}

// Renamed while still locked: a cleaning save never takes a finished file for a leftover.
void commit(const Temporary& t, const std::string& target) {
    if (rename(t.path.c_str(), target.c_str()) != 0) {
        const int error = errno;
        discard(t);
        refuse(target, error);
    }
    close(t.fd);
}

// The file's first byte changes only once the file can hold all the new ones.
void writeInPlace(const Target& target, std::span<const uint8_t> bytes) {
    const int fd = open(target.path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) refuse(target.path, errno);
    auto failed = [&](int error, const char* afterwards) {
        close(fd);
        throw WriteError(target.path, error, reasonFor(error) + afterwards);
    };
    struct stat info;
    if (fstat(fd, &info) != 0) failed(errno, "");
    if (!S_ISREG(info.st_mode)) failed(ENODEV, "");
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && bytes.size() > limit.rlim_cur)
        failed(EFBIG, "");
// The browser's file system declares the flag but has no fallocate.
#if defined(FALLOC_FL_KEEP_SIZE) && !defined(__EMSCRIPTEN__)
    if (!bytes.empty() && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(bytes.size())) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
        failed(errno, "");
#endif
    constexpr char partly[] = " (the file was written in place and holds part of the new contents)";
    if (const int error = writeAll(fd, bytes); error != 0) failed(error, partly);
    if (ftruncate(fd, off_t(bytes.size())) != 0) failed(errno, partly);
    if (fsync(fd) != 0) failed(errno, "");
    if (close(fd) != 0) refuse(target.path, errno);
}

}  // namespace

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

void writeWholeFiles(std::span<const FileContents> files) {
    struct Prepared {
        Plan plan;
        std::optional<Temporary> temporary;
    };
    std::vector<Prepared> prepared;
    auto discardAll = [&](size_t from) {
        for (size_t i = from; i < prepared.size(); ++i)
            if (prepared[i].temporary) discard(*prepared[i].temporary);
    };
    try {
        // Leftovers go before any temporary of this save is made: where
        // locks are not kept (the browser's file system takes every lock),
        // a later file's cleaning would take an earlier one's for one.
        std::vector<Plan> plans;
        for (const FileContents& file : files) plans.push_back(planFor(file.path));
        for (const Plan& plan : plans) removeLeftovers(directoryOf(plan.target.path));
        for (size_t i = 0; i < files.size(); ++i) {
            Prepared p{plans[i], std::nullopt};
            if (p.plan.way != Way::inPlace) p.temporary = prepareTemporary(p.plan, files[i].bytes);
            prepared.push_back(std::move(p));
        }
        for (size_t i = 0; i < prepared.size(); ++i)
            if (!prepared[i].temporary) writeInPlace(prepared[i].plan.target, files[i].bytes);
    } catch (...) {
        discardAll(0);
        throw;
    }
    for (size_t i = 0; i < prepared.size(); ++i) {
        if (!prepared[i].temporary) continue;
        try {
            commit(*prepared[i].temporary, prepared[i].plan.target.path);
        } catch (...) {
            discardAll(i + 1);
            throw;
        }
    }
}

}  // namespace platform
