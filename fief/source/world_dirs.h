// Reading and writing world directories and source directories. The files of
// one write are saved together by the one file writer: an error while writing
// leaves every file as it was.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "fief/source/world_binary.h"
#include "fief/source/world_source.h"

namespace fief_source {

// A file or directory that cannot be read or written; the message names it.
struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The named files written into dir (made first, with its parents) together
// through the one file writer; the FileError names the file that failed.
using NamedFiles = std::vector<std::pair<std::string, const Bytes*>>;
void writeFilesTogether(const std::filesystem::path& dir, const NamedFiles& files);

// A regular file of at most 64 MiB, whole.
Bytes readFile(const std::filesystem::path& path);

bool isWorldDirectory(const std::filesystem::path& dir);  // holds WORLD.000

WorldFiles readWorldFiles(const std::filesystem::path& dir);
void writeWorldFiles(const std::filesystem::path& dir, const WorldFiles& files);
// The five files of a world by name, in the order they are saved: the map
// last, since a folder holding WORLD.000 is taken for a world.
NamedFiles namedWorldFiles(const WorldFiles& files);

// The source files that exist in `dir` (tiles.png, map.txt, items.txt, scripts.txt, raw.txt).
SourceFiles readSourceFiles(const std::filesystem::path& dir);

// Refuses a directory that already holds any source file: dump never
// overwrites what an author wrote.
void writeNewSourceFiles(const std::filesystem::path& dir, const SourceFiles& files);

// Writes `bytes` to `path` whole, through the one file writer.
void writeFileReplacing(const std::filesystem::path& path, const Bytes& bytes);

}  // namespace fief_source
