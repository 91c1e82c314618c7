// The files on disk below the machine's file operations: checking and matching
// names, reading, replacing a file whole, and the system's errors as messages.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/text_value.h"

namespace platform {

// The path of the file `name` names: the exact name when it exists, else a
// file of the same name in another case in the same directory, else the exact
// name. "Bad file name" for an empty name, a NUL byte, or a name that would
// leave the working directory.
std::string diskPath(const Text& name);

// Raise the message for the system error `error` met on the file; the detail
// names the file and the system's reason.
[[noreturn]] void failSystem(int error, const Text& name, const std::string& path);

// A file descriptor opened for reading (`create`: an empty file is made when
// none exists). Directories, devices and pipes are refused.
int openForReading(const Text& name, const std::string& path, bool create);

// Read into `out` from byte `offset` on; fewer bytes only at the end of the file.
size_t readAt(int fd, uint64_t offset, std::span<uint8_t> out, const Text& name, const std::string& path);

// Closes a descriptor when it goes out of scope.
struct DescriptorCloser {
    int fd;
    explicit DescriptorCloser(int descriptor) : fd(descriptor) {}
    DescriptorCloser(const DescriptorCloser&) = delete;
    DescriptorCloser& operator=(const DescriptorCloser&) = delete;
    ~DescriptorCloser();
};

// A file that replaces `path` once it is complete. The bytes go to a
// temporary file beside it, which is renamed over the old file only after all
// of them are on the disk; a failure removes the temporary file and leaves the
// old one as it was.
struct Replacement {
    std::string temporaryPath;
    int fd;
};
Replacement beginReplacement(const Text& name, const std::string& path);
void finishReplacement(const Text& name, const std::string& path, const Replacement& replacement,
                       std::span<const uint8_t> bytes);
void abandonReplacement(const Replacement& replacement);

}  // namespace platform
