// The files on disk below the machine's file operations: checking and matching
// names, reading, and the system's errors as messages.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/file_writer.h"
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

// Raise the message for a file that could not be written; the detail names
// the file as the program spelled it, and the file that failed when that is
// another one (a link's target).
[[noreturn]] void failWrite(const WriteError& error, const Text& name);

}  // namespace platform
