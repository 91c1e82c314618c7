// What mason knows of its folder beside what it holds: each source file as it
// was last read or written here, so that a change someone else made on disk
// is noticed before a save overwrites it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "fief/source/world_source.h"
#include "platform/file_identity.h"

namespace mason {

// The source files of the folder (the current directory) by name.
using FolderIdentities = std::map<std::string, platform::FileIdentity>;

// The identity of every source file name in the folder now; `written`
// gives the bytes of files just read or written, so that they are not read
// again for their hash.
FolderIdentities sourceIdentities(const fief_source::SourceFiles& written);

// The source files whose bytes are not those of `known` any more (made,
// removed or changed since), in the order of the source's file names.
std::vector<std::string> changedOnDisk(const FolderIdentities& known);

// The lock file beside the world that tells a mason another has it open.
inline constexpr char masonLockName[] = ".mason.lock";

}  // namespace mason
