// Writing a user's file whole: the one way every program and tool saves.
//
// A file is replaced by renaming a finished temporary file over it only when
// that changes nothing the user can see: a regular file with one link, owned
// by the user, in a folder the user may write. The new file keeps the old
// one's permission bits and group. Any other existing file (several links,
// another owner, a folder the user may not write) is written in place once
// the whole new contents are ready and the space for them is reserved, so a
// refused write leaves the old file as it was. A symbolic link is followed
// and its target saved by the same rules.
//
// Temporary files are named ".NAME.save-XXXXXXXX", made exclusively, and
// locked while they are written; one left by a save that was killed is
// removed by the next save into its folder.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace platform {

// A file that could not be written. `error` is the system's error number
// (EROFS for a file whose permission bits allow no writing), `file` the path
// that failed (a link's target, or the file itself), `reason` the words.
struct WriteError : std::runtime_error {
    WriteError(std::string file, int error, std::string reason);
    std::string file;
    int error;
    std::string reason;
};

// Throws the WriteError that writeWholeFile(path, …) would meet before
// writing anything: a folder in place of the file, a read-only file, one the
// user may not write, a new file in a folder the user may not write.
void checkWritable(const std::string& path);

// Makes the file at `path` hold exactly `bytes`, by the rules above.
void writeWholeFile(const std::string& path, std::span<const uint8_t> bytes);

// Several files saved together (a world's files): every file is checked and
// every temporary file written before the first rename, so a refusal, or a
// failure while the temporaries are written, leaves them all as they were.
// Files that must be written in place are written before the renames, and a
// failure there or in a later rename can leave the set part old, part new
// (each file still whole or named in the error).
struct FileContents {
    std::string path;
    std::span<const uint8_t> bytes;
};
void writeWholeFiles(std::span<const FileContents> files);

}  // namespace platform
