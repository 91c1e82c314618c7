// What mason knows of its folder beside what it holds: each source file as it
// was last read or written here, so that a change someone else made on disk
// is noticed before a save overwrites it, and an advisory lock that tells one
// mason when another has the same folder open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fief/source/world_source.h"

namespace mason {

// A file's identity: whether it is there, its size and modification time,
// and a hash of its bytes (which decides when the time alone changed).
struct FileIdentity {
    bool exists = false;
    uint64_t size = 0;
    int64_t modified = 0;  // nanoseconds
    size_t hash = 0;
};

// The source files of the folder (the current directory) by name.
using FolderIdentities = std::map<std::string, FileIdentity>;

// The identity of every source file name in the folder now; `written`
// gives the bytes of files just read or written, so that they are not read
// again for their hash.
FolderIdentities sourceIdentities(const fief_source::SourceFiles& written);

// The source files whose bytes are not those of `known` any more (made,
// removed or changed since), in the order of the source's file names.
std::vector<std::string> changedOnDisk(const FolderIdentities& known);

// Held from the opening to the end of the run: a lock file beside the world
// that every mason in the folder holds shared. The system drops a lock with
// its process, so a mason that ended without a word holds none.
class FolderLock {
public:
    FolderLock();
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Another mason had the folder open when this one took the lock.
    bool sharedAtOpening() const { return shared_; }

private:
    int fd_ = -1;
    bool shared_ = false;
};

}  // namespace mason
