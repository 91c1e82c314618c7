// The current directory changed for a while: a program that reads its files
// from the current directory is run in another folder, and whoever started it
// comes back where it was.
#pragma once

#include <string>

namespace platform {

// `folder` is the current directory for the life of the object, and the
// previous one is back afterwards (by descriptor, so a renamed path does not
// matter). error() is the system's error number when it could not be entered.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& folder);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    int error() const { return error_; }

private:
    int previous_;
    int error_ = 0;
};

}  // namespace platform
