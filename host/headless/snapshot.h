// Snapshots of the machine's picture: NAME.raw (the pixel bytes, then the colour
// table) and NAME.png (the picture as seen through the colour table).
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace host {

// 64 000 pixel bytes row by row, then 768 bytes: red, green, blue of entries 0..255.
inline constexpr size_t rawSnapshotSize = platform::screenWidth * platform::screenHeight + 768;

// A snapshot file that could not be written; the message names the file and the reason.
struct SnapshotError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::vector<uint8_t> rawSnapshot(const platform::Machine& m);
std::vector<uint8_t> pngSnapshot(const platform::Machine& m);

// Writes DIR/NAME.raw and DIR/NAME.png.
void writeSnapshot(const platform::Machine& m, const std::filesystem::path& dir, const std::string& name);

}  // namespace host
