// A fresh temporary directory that is the working directory for the life of
// the object: the previous working directory comes back and the directory is
// removed when it goes, also when a test throws.
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace testing_support {

class ScratchDirectory {
public:
    ScratchDirectory() : previous_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "suite_test.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            const std::error_code error(errno, std::generic_category());
            throw std::filesystem::filesystem_error("cannot make a scratch directory", pattern, error);
        }
        path_ = pattern;
        try {
            std::filesystem::current_path(path_);
        } catch (...) {
            std::filesystem::remove_all(path_);
            throw;
        }
    }
    ~ScratchDirectory() {
        std::error_code ignored;  // a destructor must not throw
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

}  // namespace testing_support
