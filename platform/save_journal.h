// The journal that makes a save of several files one step: it names every
// temporary file of the save and the file it is to become, and once the
// temporaries are whole it is marked committed. A save cut short leaves it
// behind; the next program to open or save into the folder finishes the
// renames of a committed journal, or removes the temporaries of one that was
// not committed, so the files read back as all old or all new.
//
// A journal is ".save-XXXXXXXX.journal" in the folder of the save's first
// file. Its first line marks it as ours, and only the files it names are ever
// removed. The writer holds a lock on it for the whole save, so a journal
// whose lock can be taken belongs to a save that is over.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::journal {

struct Entry {
    bool inPlace;           // the target is written in place from the temporary, not replaced by it
    std::string temporary;  // paths as the program reaches them
    std::string target;
};

// A journal being written: made, locked and filled with the entries, still
// uncommitted. Destroying it removes the file.
class Journal {
public:
    // None when the folder cannot take a journal (it may not be written).
    static std::optional<Journal> begin(const std::string& folder, const std::vector<Entry>& entries);
    Journal(Journal&& other) noexcept;
    Journal& operator=(Journal&&) = delete;
    ~Journal();

    // From here on the save is finished by whoever finds the journal. The
    // entries are those of begin, with a file found to need writing in place
    // marked so. The system's error, or 0.
    int commit(const std::vector<Entry>& entries);

private:
    Journal(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
    std::string path_;
    int fd_;
};

// Eight random hexadecimal digits, for names that must not be taken.
std::string randomDigits();

// The file's own folder's path as given, "" for the working folder.
std::string folderOf(const std::string& path);

// Syncs a folder, so the names changed in it last; a system without that
// (the browser's file system) loses nothing by skipping it.
void syncFolder(const std::string& folder);

// Finishes or undoes the saves cut short in `folder`, saying so on standard
// error.
void recover(const std::string& folder);

// Writes all of `bytes` from the start of the file; the system error, or 0
// (file_writer.cpp).
int writeAll(int fd, std::span<const uint8_t> bytes);

// The writer's way into a file that is not replaced (file_writer.cpp).
void writeInPlace(const std::string& target, std::span<const uint8_t> bytes);

}  // namespace platform::journal
