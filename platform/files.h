// The state of the one open file channel and of the selected memory segment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

// The memory that memory images are saved from: `area` is the program's table
// that starts at offset `areaOffset` of segment `value`.
struct MemorySegment {
    uint16_t value = 0;
    std::span<uint8_t> area;
    uint16_t areaOffset = 0;
};

// A numbered open file with its mode (1 input, 2 output, 4 random).
struct FileChannel {
    int number = 0;  // 0: nothing open
    int mode = 0;
    std::string name;            // as the program spelled it, for messages
    std::string path;            // the file on disk
    std::vector<uint8_t> bytes;  // input, random: the contents; output: what was written
    size_t position = 0;         // input: next byte; random: next record
    int recordLength = 1;
    std::string* field = nullptr;  // bound record field
    int fieldWidth = 0;
};

}  // namespace platform
