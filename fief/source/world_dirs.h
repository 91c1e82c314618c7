// Reading and writing world directories and source directories. Writes go to
// temporary files beside their targets that are renamed into place only when
// every file is written, so an error leaves nothing half-written behind.
#pragma once

#include <filesystem>
#include <stdexcept>

#include "fief/source/world_binary.h"
#include "fief/source/world_source.h"

namespace fief_source {

// A file or directory that cannot be read or written; the message names it.
struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool isWorldDirectory(const std::filesystem::path& dir);  // holds WORLD.000

WorldFiles readWorldFiles(const std::filesystem::path& dir);
void writeWorldFiles(const std::filesystem::path& dir, const WorldFiles& files);

// The source files that exist in `dir` (tiles.png, map.txt, items.txt, scripts.txt, raw.txt).
SourceFiles readSourceFiles(const std::filesystem::path& dir);

// Refuses a directory that already holds any source file: dump never
// overwrites what an author wrote.
void writeNewSourceFiles(const std::filesystem::path& dir, const SourceFiles& files);

// Writes `bytes` to `path` through a temporary file and a rename.
void writeFileReplacing(const std::filesystem::path& path, const Bytes& bytes);

}  // namespace fief_source
