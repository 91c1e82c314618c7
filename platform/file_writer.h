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
// A save is one step, whether of one file or several: the new contents go
// into temporary files (".NAME.save-XXXXXXXX", made exclusively) that are
// synced, a journal naming them and the files they become is committed, and
// only then are the files renamed or written in place (platform/save_journal.h).
// A save cut short, killed at any moment, is finished or undone by the next
// open of or save into its folder, so the set reads back all old or all new.
// Only temporaries a journal names are ever removed. A folder that takes no
// journal (one the user may not write, its files written in place) is
// saved file by file.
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

// Several files saved together (a world's files), as one step. A refusal, or
// a failure while the temporaries are written, leaves them all as they were;
// a failure of the system after the journal's commit (a rename or an
// in-place write refused by the disk itself) can leave the set part old,
// part new, each file whole or named in the error.
struct FileContents {
    std::string path;
    std::span<const uint8_t> bytes;
};
void writeWholeFiles(std::span<const FileContents> files);

// Finishes or undoes the saves into `folder` that were cut short, saying so
// on standard error. Every program calls it for the folder it opens; a save
// calls it for the folders it writes.
void finishInterruptedSaves(const std::string& folder);

}  // namespace platform
