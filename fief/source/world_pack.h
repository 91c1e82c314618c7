// A world as one file: a zip holding, in a folder of the world's name, its
// source (tiles.png, map.txt, items.txt, scripts.txt, raw.txt if any), its
// five built files and its recordings (plays/NAME.keys, the plays fief-world
// test runs), which go where the world goes. Packing is deterministic, so the
// same world always gives the same bytes; unpacking trusts nothing in the zip.
#pragma once

#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "fief/source/world_binary.h"
#include "fief/source/world_dirs.h"
#include "fief/source/world_source.h"

namespace fief_source {

// What cannot be packed or unpacked, and why; the caller names the file.
struct PackError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr char playsFolder[] = "plays";

struct PackedWorld {
    std::string name;    // the folder inside the zip
    SourceFiles source;  // the four source files and raw.txt if there is one
    WorldFiles built;
    std::map<std::string, Bytes> plays;  // the recordings of plays/, by file name (NAME.keys)
};

// A world holds at most this many recordings.
inline constexpr size_t maxPlays = 64;

// Unpacked, no file may be larger than this, nor all of them together larger
// than the total: far beyond any world, far below what a zip bomb expands to.
inline constexpr uint64_t maxPackedFileBytes = 16u << 20;
inline constexpr uint64_t maxPackedWorldBytes = 48u << 20;

// A name that is safe as a folder everywhere: letters, digits, space and
// - _ . + ( ), at most 64, not starting with a dot or a space. The empty
// string when `name` is one; else what is wrong with it.
std::string worldNameFault(std::string_view name);

// The world's name for a folder: its last component, "." and trailing
// slashes resolved.
std::string worldNameOf(const std::filesystem::path& dir);

// A recording's file name: NAME.keys, NAME safe as a world's name is. Empty
// when `name` is one; else what is wrong with it.
std::string playNameFault(std::string_view name);

// The recordings (*.keys) in dir/plays, none when there is no such folder;
// a FileError names one that cannot be read or packed.
std::map<std::string, Bytes> readPlays(const std::filesystem::path& dir);

// Checks the name and the files (the four source files at least) and gives
// the zip's bytes.
Bytes zipWorld(const PackedWorld& world);

// The five built files by name, in the order the engine loads them.
NamedFiles builtFilesOf(const WorldFiles& built);

// A zip of these entries (paths inside it) in this order, as zipWorld makes
// its own: deflated at level 9, dated noon on 1 January 1980, plain files
// of mode 644, so that the same entries always give the same bytes.
Bytes zipFiles(const NamedFiles& entries);

// Reads a zip made by zipWorld or any other zip tool: one folder of a valid
// name holding exactly the world's files (raw.txt optional, a directory
// entry for the folder allowed) and any recordings in its plays/ folder,
// none a link, none encrypted, each within the limits on its declared and on
// its actual size.
PackedWorld unzipWorld(std::span<const uint8_t> zip);

enum class Unpacked { written, reused };

// Writes the world's files into `dir`, made when it is missing. A folder
// that exists must be empty (written) or hold exactly these files with these
// bytes and nothing else but recordings in plays/ and mason's window
// recordings and lock file beside the files (reused: only the world's recordings it lacks
// are written, and its own stay); anything else is
// refused and nothing is touched. The files are written together, so a
// failure leaves none of them.
Unpacked writeUnpackedWorld(const PackedWorld& world, const std::filesystem::path& dir);

// Where a zip is unpacked when no folder is given: beside it, under the
// world's name.
std::filesystem::path besideZip(const std::filesystem::path& zip, const PackedWorld& world);

// Unpacks a zip for a program to open it: beside it (besideZip), or under
// `elsewhere` by the world's name when the zip's folder cannot be written
// (a zip on a read-only disk, in another user's folder). Gives the folder;
// what is refused throws, with a message naming the zip or the folder.
std::filesystem::path unpackToOpen(const std::filesystem::path& zip, const std::filesystem::path& elsewhere);

}  // namespace fief_source
