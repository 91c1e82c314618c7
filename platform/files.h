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

enum FileMode : int { fileInput = 1, fileOutput = 2, fileRandom = 4 };

// The first byte of a memory-image file, ahead of its segment, offset and length.
inline constexpr uint8_t memoryImageMark = 0xFD;
inline constexpr size_t memoryImageHeaderSize = 7;  // mark, segment, offset, length

// A numbered open file with its mode. Input and random files are read through
// a window of the file; output is collected and written whole, by the file
// writer, when the channel is closed.
struct FileChannel {
    int number = 0;  // 0: nothing open
    int mode = 0;
    std::string name;  // as the program spelled it, for messages
    std::string path;  // the file on disk (the final name for output)
    int fd = -1;

    // input, random: bytes window[0..] are the file's bytes from windowStart on
    std::vector<uint8_t> window;
    uint64_t windowStart = 0;
    uint64_t knownEnd = UINT64_MAX;  // the file's length, once a read has met it
    uint64_t position = 0;           // input: next byte; random: records read so far

    // random: the record buffer and the one field shown from its start
    int recordLength = 1;
    std::vector<uint8_t> record;
    std::string* field = nullptr;
    int fieldWidth = 0;

    // output: what has been written
    std::vector<uint8_t> output;

    FileChannel() = default;
    FileChannel(const FileChannel&) = delete;
    FileChannel& operator=(const FileChannel&) = delete;
    // Moves the fields as they are: only over a channel whose descriptor is closed.
    FileChannel& operator=(FileChannel&&) = default;
    ~FileChannel();  // closes the descriptor; output never closed is dropped
};

}  // namespace platform
