// Entering a folder and coming back.
#include "platform/working_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform {

WorkingFolder::WorkingFolder(const std::string& folder) : previous_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    // A failed open skips the chdir, so errno is still the open's and the directory is unchanged.
    if (previous_ < 0 || ::chdir(folder.c_str()) != 0) error_ = errno;
}

WorkingFolder::~WorkingFolder() {
    if (previous_ < 0) return;
    // After a failed chdir there is nothing to undo, only the descriptor to close.
    if (error_ == 0 && ::fchdir(previous_) != 0) std::perror("cannot return to the working directory");
    ::close(previous_);
}

}  // namespace platform
