// The system's temporary folder, read by the host so that no program reads
// the environment.
#include "host/common/scratch_folder.h"

#include <filesystem>
#include <system_error>

namespace host {

std::string systemScratchFolder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    return error ? std::string() : folder.string();
}

}  // namespace host
