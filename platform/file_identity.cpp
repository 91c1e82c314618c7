// File identities by stat and hash; the folder lock by flock.
#include "platform/file_identity.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string_view>
#include <vector>

namespace platform {

namespace {

constexpr size_t maxHashedBytes = 64u << 20;  // beyond any file of ours; a larger one goes by size and time

size_t hashOf(std::span<const uint8_t> bytes) {
    return std::hash<std::string_view>{}({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

int64_t modifiedOf(const struct stat& info) {
    return int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

// The bytes' hash, or all bits set for a file that cannot be read whole.
size_t hashOfFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return ~size_t(0);
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && bytes.size() <= maxHashedBytes)
        bytes.insert(bytes.end(), buffer, buffer + got);
    ::close(fd);
    return got < 0 || bytes.size() > maxHashedBytes ? ~size_t(0) : hashOf(bytes);
}

int lockAs(int fd, int how) {
    int result;
    while ((result = flock(fd, how)) != 0 && errno == EINTR) {
    }
    return result;
}

}  // namespace

FileIdentity identityOf(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return {};
    return {true, uint64_t(info.st_size), modifiedOf(info), hashOfFile(path)};
}

FileIdentity identityOf(const std::string& path, std::span<const uint8_t> bytes) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return {};
    return {true, uint64_t(info.st_size), modifiedOf(info), hashOf(bytes)};
}

bool unchangedSince(const FileIdentity& known, const std::string& path) {
    struct stat info;
    const bool exists = stat(path.c_str(), &info) == 0;
    if (exists != known.exists) return false;
    if (!exists || (uint64_t(info.st_size) == known.size && modifiedOf(info) == known.modified)) return true;
    return hashOfFile(path) == known.hash;
}

// Every holder holds the lock shared; one that can take it alone at first is
// the only one.
FolderLock::FolderLock(const char* name) : name_(name) {
#ifndef __EMSCRIPTEN__
    fd_ = ::open(name_, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) return;
    shared_ = lockAs(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    for (int attempt = 0; attempt < 100 && lockAs(fd_, LOCK_SH | LOCK_NB) != 0; ++attempt)
        usleep(1000);  // another holder is taking it alone for a moment, as this one just did
#endif
}

FolderLock::~FolderLock() {
    if (fd_ < 0) return;
    if (lockAs(fd_, LOCK_EX | LOCK_NB) == 0) ::unlink(name_);
    ::close(fd_);
}

}  // namespace platform
