// A file's identity as a program last read or wrote it (whether it is there,
// its size and modification time, and a hash of its bytes), so that a save
// can tell when someone else changed the file meanwhile; and the advisory
// lock beside a program's files that tells a second copy of the program
// that a first has them open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

struct FileIdentity {
    bool exists = false;
    uint64_t size = 0;
    int64_t modified = 0;  // nanoseconds
    size_t hash = 0;
};

// The file's identity now, its bytes read for the hash.
FileIdentity identityOf(const std::string& path);
// The identity of a file just written with `bytes`.
FileIdentity identityOf(const std::string& path, std::span<const uint8_t> bytes);

// Whether the file holds what it held when `known` was taken: the same size
// and time, or else the same bytes (a file only touched, or written again
// with what it had).
bool unchangedSince(const FileIdentity& known, const std::string& path);

// Held for the life of the object: the lock file `name` in the working
// folder, which every holder holds shared. The system drops a lock with its
// process, so one that ended without a word holds none; the last holder out
// removes the file. A folder that takes no lock file goes without, as the
// page does (its file system is its own).
class FolderLock {
public:
    explicit FolderLock(const char* name);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Another holder had the lock when this one took it.
    bool sharedAtOpening() const { return shared_; }

private:
    const char* name_;
    int fd_ = -1;
    bool shared_ = false;
};

}  // namespace platform
