// File identities by stat and hash, and the folder's lock by flock.
#include "mason/folder_watch.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string_view>

#include "fief/source/world_dirs.h"

namespace mason {

namespace {

constexpr char lockName[] = ".mason.lock";

size_t hashOf(const fief_source::Bytes& bytes) {
    return std::hash<std::string_view>{}({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

FileIdentity identityOf(const std::string& name, const fief_source::Bytes* bytes) {
    struct stat info;
    if (stat(name.c_str(), &info) != 0) return {};
    FileIdentity id{true, uint64_t(info.st_size), int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
                    0};
    if (bytes) {
        id.hash = hashOf(*bytes);
    } else {
        try {
            id.hash = hashOf(fief_source::readFile(name));
        } catch (const fief_source::FileError&) {
            id.hash = ~size_t(0);  // unreadable: no hash of readable bytes matches it
        }
    }
    return id;
}

int lockAs(int fd, int how) {
    int result;
    while ((result = flock(fd, how)) != 0 && errno == EINTR) {
    }
    return result;
}

}  // namespace

FolderIdentities sourceIdentities(const fief_source::SourceFiles& written) {
    FolderIdentities ids;
    for (const char* name : fief_source::sourceFileNames) {
        const auto file = written.find(name);
        ids[name] = identityOf(name, file == written.end() ? nullptr : &file->second);
    }
    return ids;
}

std::vector<std::string> changedOnDisk(const FolderIdentities& known) {
    std::vector<std::string> changed;
    for (const char* name : fief_source::sourceFileNames) {
        const auto was = known.find(name);
        const FileIdentity before = was == known.end() ? FileIdentity{} : was->second;
        struct stat info;
        const bool exists = stat(name, &info) == 0;
        if (exists != before.exists) {
            changed.push_back(name);
            continue;
        }
        if (!exists) continue;
        const int64_t modified = int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
        if (uint64_t(info.st_size) == before.size && modified == before.modified) continue;
        if (identityOf(name, nullptr).hash != before.hash) changed.push_back(name);
    }
    return changed;
}

// Every mason holds the lock shared; one that can take it alone at first is
// the only one in the folder. A folder that takes no lock file (read-only)
// goes without, as the page does.
FolderLock::FolderLock() {
#ifdef __EMSCRIPTEN__
    return;  // the page's file system is the page's own, and takes every lock
#endif
    fd_ = ::open(lockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) return;
    shared_ = lockAs(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    for (int attempt = 0; attempt < 100 && lockAs(fd_, LOCK_SH | LOCK_NB) != 0; ++attempt)
        usleep(1000);  // another mason is taking it alone for a moment, as this one just did
}

// The last mason out removes the lock file.
FolderLock::~FolderLock() {
    if (fd_ < 0) return;
    if (lockAs(fd_, LOCK_EX | LOCK_NB) == 0) ::unlink(lockName);
    ::close(fd_);
}

}  // namespace mason
