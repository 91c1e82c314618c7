// The zip of a world, through libzip: written in a fixed order with fixed
// dates and modes, read with every name, kind and size checked before a byte
// is kept.
#include "fief/source/world_pack.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <set>
#include <vector>

#include "fief/source/source_text.h"
#include "fief/source/world_dirs.h"

namespace fief_source {

namespace fs = std::filesystem;

namespace {

// Counted in bytes. The message in worldNameFault spells the number out, so the two must change
// together.
constexpr size_t maxNameLength = 64;
// raw.txt is the one source a world may lack. zipWorld and unzipWorld both use this list, so what
// one demands the other does too.
constexpr std::array<const char*, 4> requiredSources = {tileSourceName, mapSourceName, itemSourceName,
                                                        scriptSourceName};
// A world has at most ten files and maxPlays recordings, and a zip tool may
// add the folder itself and its plays folder.
constexpr zip_int64_t maxEntries = 10 + zip_int64_t(maxPlays) + 2;
// The dot belongs to it: it is compared with what path::extension() returns and cut off names as a
// suffix.
constexpr char keysExtension[] = ".keys";

// Joined with a forward slash on every system, as zip entries are. With an empty name it gives the
// folder's prefix, by which store and others recognise recordings.
std::string playPath(std::string_view name) { return std::string(playsFolder) + "/" + std::string(name); }

// The world's files in the order they are zipped: the source as it is read,
// then the built files as the engine loads them, then the recordings by name.
NamedFiles filesOf(const PackedWorld& world) {
    // The list points into `world`, which must outlive it. A source the world lacks is passed over
    // here; zipWorld is what refuses a missing required one.
    NamedFiles files;
    for (const char* name : sourceFileNames)
        if (auto it = world.source.find(name); it != world.source.end()) files.push_back({name, &it->second});
    for (const auto& file : builtFilesOf(world.built)) files.push_back(file);
    for (const auto& [name, bytes] : world.plays) files.push_back({playPath(name), &bytes});
    return files;
}

}  // namespace

// Each pointer leads into `built`, so the result is valid only as long as that is.
NamedFiles builtFilesOf(const WorldFiles& built) {
    NamedFiles files;
    for (std::string_view name : fief::worldFileNames) {
        // The script file is the one built file outside `images`, so it is the default and an
        // image's name replaces it.
        const Bytes* bytes = &built.scripts;
        for (int f = 0; f < 4; ++f)
            if (name == imageFileNames[f]) bytes = &built.images[f];
        files.push_back({std::string(name), bytes});
    }
    return files;
}

namespace {

// The comparison is exact, case included: "Map.txt" is not a world's file.
bool isWorldFile(std::string_view name) {
    return std::find(sourceFileNames.begin(), sourceFileNames.end(), name) != sourceFileNames.end() ||
           std::find(fief::worldFileNames.begin(), fief::worldFileNames.end(), name) != fief::worldFileNames.end();
}

// Anything that is neither a recording nor a built file lands among the sources unchecked, so the
// name must have passed isWorldFile or playNameFault first, as unzipWorld sees to.
void store(PackedWorld& world, const std::string& name, Bytes bytes) {
    if (name.starts_with(playPath(""))) {
        world.plays[name.substr(playPath("").size())] = std::move(bytes);
        return;
    }
    for (int f = 0; f < 4; ++f)
        if (name == imageFileNames[f]) {
            world.built.images[f] = std::move(bytes);
            return;
        }
    if (name == scriptFileName)
        world.built.scripts = std::move(bytes);
    else
        world.source[name] = std::move(bytes);
}

// Rounds down to whole MiB (67108864 gives "64 MiB", one byte less gives "63 MiB"), so it suits
// limits rather than file sizes.
std::string mebibytes(uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

struct ZipCloser {
    // Discarding drops changes not yet written and frees the archive with the source it took over.
    // An archive closed with success is already freed and must be released from its pointer
    // instead.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ZipCloser>;

// Ties init and fini together, so that the error's memory is freed on the paths that throw as
// well.
struct ErrorHolder {
    zip_error_t error;
    ErrorHolder() { zip_error_init(&error); }
    ~ErrorHolder() { zip_error_fini(&error); }
    std::string text() { return zip_error_strerror(&error); }
};

// Every entry the same date, whatever the clock and the time zone say: noon
// on 1 January 1980, as the zip's own date fields hold it.
constexpr zip_uint16_t fixedDosDate = (0 << 9) | (1 << 5) | 1, fixedDosTime = 12 << 11;

// The parts of an entry's name, split at either slash, as an unpacker on any
// system would see them.
std::vector<std::string_view> partsOf(std::string_view name) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // Runs one step past the end so that the last part is closed too: "a/b" gives "a" and "b",
    // "a/" gives "a" and an empty part, and an empty name gives one empty part. The parts are
    // views into `name` and die with it.
    for (size_t i = 0; i <= name.size(); ++i)
        if (i == name.size() || name[i] == '/' || name[i] == '\\') {
            parts.push_back(name.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

// What is wrong with one entry's name and kind; empty when it may be one of
// the world's files (or the world's folder itself).
std::string entryFault(std::string_view name, bool isLink, bool isOther) {
    // Must come first, because the tests below read name[0].
    if (name.empty()) return "an entry without a name";
    // A drive letter makes a path absolute on Windows, even without a slash: "C:map.txt" has ':'
    // as its second character.
    const bool drive = name.size() >= 2 && name[1] == ':';
    if (name[0] == '/' || name[0] == '\\' || drive) return shown(name) + " is an absolute path";
    // Only a whole part of two dots counts, so "a..b" passes here. The split at both slashes finds
    // "w\..\x" as well.
    for (std::string_view part : partsOf(name))
        if (part == "..") return shown(name) + " leads out of its folder (..)";
    if (isLink) return shown(name) + " is a link";
    if (isOther) return shown(name) + " is not a regular file";
    return "";
}

// With 100000 bytes declared, the first read asks for 65536 and the next for at most 34465, one
// more than remain. A stream that goes on ends with 100001 and is reported as holding more; one
// that stops early leaves the loop at n == 0 and is reported as holding fewer.
Bytes readEntry(zip_t* archive, zip_uint64_t index, const std::string& name, uint64_t declared) {
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file) throw PackError(shown(name) + " cannot be read: " + zip_strerror(archive));
    // At most one byte more than declared is read, so a stream that expands
    // beyond what its header says is caught without expanding it further; the
    // bytes grow as they come, so a header that lies costs no memory.
    Bytes bytes;
    std::array<uint8_t, 65536> chunk;
    uint64_t got = 0;
    while (got <= declared) {
        const zip_int64_t n = zip_fread(file, chunk.data(), std::min<uint64_t>(chunk.size(), declared + 1 - got));
        if (n < 0) {
            // The error belongs to the open entry, so its code and text are taken before
            // zip_fclose frees it.
            const bool crc = zip_error_code_zip(zip_file_get_error(file)) == ZIP_ER_CRC;
            const std::string why = zip_file_strerror(file);
            zip_fclose(file);
            if (crc) throw PackError(shown(name) + " does not match its checksum (CRC-32): the zip is damaged");
            throw PackError(shown(name) + " cannot be read: " + why);
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
        got += uint64_t(n);
    }
    zip_fclose(file);
    if (got != declared)
        throw PackError(shown(name) + (got > declared ? " holds more than the " : " holds fewer than the ") +
                        std::to_string(declared) + " bytes it declares");
    return bytes;
}

}  // namespace

// A name that passes is one plain path component: it holds no slash, backslash or colon, and the
// ban on a leading dot excludes "." and "..". Code that joins it to a folder relies on that.
std::string worldNameFault(std::string_view name) {
    if (name.empty()) return "a world needs a name";
    if (name.size() > maxNameLength) return shown(name) + " is longer than 64 characters";
    if (name[0] == '.' || name[0] == ' ') return shown(name) + " starts with a dot or a space";
    for (char c : name) {
        // The ranges are written out so that the locale has no say; each byte of a non-ASCII
        // letter is refused.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!plain && std::string_view(" -_.+()").find(c) == std::string_view::npos)
            return shown(name) + " is not a world's name: letters, digits, space and - _ . + ( ) only";
    }
    return "";
}

std::string playNameFault(std::string_view name) {
    const std::string_view extension = keysExtension;
    if (!name.ends_with(extension)) return shown(name) + " is not a recording: its name ends in .keys";
    // The length limit applies to the stem, so a recording's whole name may have 69 characters. A
    // bare ".keys" leaves an empty stem, which worldNameFault refuses.
    const std::string_view stem = name.substr(0, name.size() - extension.size());
    if (const std::string fault = worldNameFault(stem); !fault.empty())
        return shown(name) + " is not a recording's name: letters, digits, space and - _ . + ( ) before .keys";
    return "";
}

std::map<std::string, Bytes> readPlays(const fs::path& dir) {
    std::map<std::string, Bytes> plays;
    std::error_code ec;
    const fs::path folder = dir / playsFolder;
    // A world without the folder simply has no recordings; that is no error.
    if (!fs::is_directory(folder, ec)) return plays;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // Files of other kinds are passed over, while a .keys file with a bad name stops the
        // reading. A file called just ".keys" is passed over too, since std::filesystem sees no
        // extension in it.
        if (entry.path().extension() != keysExtension) continue;
        if (const std::string fault = playNameFault(name); !fault.empty())
            throw FileError(entry.path().string() + ": " + fault);
        plays[name] = readFile(entry.path());
    }
    if (ec) throw FileError(folder.string() + ": cannot be read: " + ec.message());
    if (plays.size() > maxPlays)
        throw FileError(folder.string() + ": holds " + std::to_string(plays.size()) +
                        " recordings; a world has at most " + std::to_string(maxPlays));
    return plays;
}

std::string worldNameOf(const fs::path& dir) {
    // Made absolute first so that "." yields the folder's real name. "worlds/x/" keeps its
    // trailing slash when normalised and so has no filename; its parent path "worlds/x" then gives
    // "x". The root gives an empty name, which zipWorld refuses.
    fs::path path = fs::absolute(dir).lexically_normal();
    if (!path.has_filename()) path = path.parent_path();
    return path.filename().string();
}

Bytes zipWorld(const PackedWorld& world) {
    // Names, required sources and the number of recordings are held to the rules unzipWorld
    // applies, before any zip is begun. The built files need no such test, being fixed members
    // that are always listed.
    if (const std::string fault = worldNameFault(world.name); !fault.empty()) throw PackError(fault);
    for (const char* name : requiredSources)
        if (!world.source.count(name)) throw PackError("the source has no " + std::string(name));
    for (const auto& [name, bytes] : world.source)
        if (std::find(sourceFileNames.begin(), sourceFileNames.end(), name) == sourceFileNames.end())
            throw PackError(shown(name) + " is not a source file");
    if (world.plays.size() > maxPlays)
        throw PackError("holds " + std::to_string(world.plays.size()) + " recordings; a world has at most " +
                        std::to_string(maxPlays));
    for (const auto& [name, bytes] : world.plays)
        if (const std::string fault = playNameFault(name); !fault.empty()) throw PackError(fault);
    NamedFiles entries;
    // Only the names are new strings; the bytes are still those of `world`, which lives until
    // zipFiles returns.
    for (const auto& [name, bytes] : filesOf(world)) entries.push_back({world.name + "/" + name, bytes});
    return zipFiles(entries);
}

// Takes the names as given and checks none of them. Order, date and mode come from the arguments
// and constants alone, never from the clock or the disk.
Bytes zipFiles(const NamedFiles& entries) {
    ErrorHolder error;
    // An empty buffer in memory that libzip writes the archive into, so no temporary file is
    // needed.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error.error);
    if (!buffer) throw PackError("cannot make a zip: " + error.text());
    zip_source_keep(buffer);  // the archive's bytes are read from it once it is closed
    // Declared before the archive, so it is destroyed after it: this reference keeps the buffer
    // alive when the archive gives up its own.
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> output(buffer, zip_source_free);
    Archive archive(zip_open_from_source(buffer, ZIP_TRUNCATE, &error.error));
    if (!archive) throw PackError("cannot make a zip: " + error.text());

    for (const auto& [entry, bytes] : entries) {
        // libzip neither copies these bytes nor frees them (the last argument is 0). They are read
        // when the archive is closed, so the caller's data must stay unchanged until then.
        zip_source_t* contents = zip_source_buffer(archive.get(), bytes->data(), bytes->size(), 0);
        const zip_int64_t index = contents ? zip_file_add(archive.get(), entry.c_str(), contents, 0) : -1;
        if (index < 0) {
            // The archive takes over the source only when the entry was added; after a failure it
            // is still ours to free.
            if (contents) zip_source_free(contents);
            throw PackError("cannot add " + entry + ": " + zip_strerror(archive.get()));
        }
        // Unix keeps an entry's mode in the upper 16 bits of its attributes: a regular file with
        // 0644 is 0x81A4, stored as 0x81A40000. The type bits are what unzipWorld looks at when it
        // reads the entry back.
        if (zip_set_file_compression(archive.get(), index, ZIP_CM_DEFLATE, 9) < 0 ||
            zip_file_set_dostime(archive.get(), index, fixedDosTime, fixedDosDate, 0) < 0 ||
            zip_file_set_external_attributes(archive.get(), index, 0, ZIP_OPSYS_UNIX, (S_IFREG | 0644u) << 16) < 0)
            throw PackError("cannot add " + entry + ": " + zip_strerror(archive.get()));
    }
    // Here the entries are compressed and written; until now they were only noted down, so a
    // failure to pack shows up at this line.
    if (zip_close(archive.get()) < 0) throw PackError("cannot make a zip: " + std::string(zip_strerror(archive.get())));
    // A successful close has freed the archive, and the pointer's deleter would free it again.
    archive.release();

    zip_stat_t stat;
    // The closed archive left its bytes in the buffer, which is now opened like a file to copy
    // them out.
    if (zip_source_stat(buffer, &stat) < 0 || zip_source_open(buffer) < 0)
        throw PackError("cannot read the zip made: " + std::string(zip_error_strerror(zip_source_error(buffer))));
    Bytes bytes(stat.size);
    const zip_int64_t got = zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
    if (got != zip_int64_t(bytes.size())) throw PackError("cannot read the zip made");
    return bytes;
}

// Works on the caller's bytes without copying them, so they must stay valid during the call; the
// world returned holds its own copies. Whatever is refused throws a PackError, and nothing is
// written to disk.
PackedWorld unzipWorld(std::span<const uint8_t> zip) {
    ErrorHolder error;
    zip_source_t* source = zip_source_buffer_create(zip.data(), zip.size(), 0, &error.error);
    if (!source) throw PackError("cannot read the zip: " + error.text());
    Archive archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error.error));
    // libzip refuses a name twice as it opens the zip; opened once more without
    // its stricter checks, the entries below name the file that is there twice.
    const bool twice = !archive && zip_error_code_zip(&error.error) == ZIP_ER_EXISTS;
    // A failed open leaves the source with us, so it can serve a second time. The first error
    // stays in `error` for the message further down.
    if (twice) archive.reset(zip_open_from_source(source, ZIP_RDONLY, nullptr));
    if (!archive) {
        // No archive took the source over, so nothing else would free it.
        zip_source_free(source);
        throw PackError("not a zip a world can come from: " + error.text());
    }
    const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
    if (entries <= 0) throw PackError("holds no files");
    if (entries > maxEntries)
        throw PackError("holds more than " + std::to_string(maxEntries) + " entries; a world has at most " +
                        std::to_string(maxEntries));

    // First every name and kind, then the sizes, and only then the contents.
    struct Entry {
        zip_uint64_t index;
        // The path below the world's folder, with forward slashes: "w/map.txt" is kept as
        // "map.txt". It is the key for `seen`, for the required files and for store.
        std::string file;
        uint64_t size;
    };
    std::vector<Entry> files;
    PackedWorld world;
    std::set<std::string> seen;
    for (zip_int64_t i = 0; i < entries; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), i, 0, &stat) < 0 || !(stat.valid & ZIP_STAT_NAME))
            throw PackError("entry " + std::to_string(i) + " cannot be read: " + zip_strerror(archive.get()));
        const std::string name = stat.name;
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(archive.get(), i, 0, &system, &attributes);
        // Only an entry marked as made on Unix is asked for a file type. Others, and Unix entries
        // without type bits, get 0 and are judged by name alone.
        const unsigned type = system == ZIP_OPSYS_UNIX ? (attributes >> 16) & S_IFMT : 0;
        const bool folder = !name.empty() && name.back() == '/';
        const bool other = type != 0 && type != S_IFREG && !(folder && type == S_IFDIR);
        if (std::string fault = entryFault(name, type == S_IFLNK, other); !fault.empty()) throw PackError(fault);

        // The closing slash is cut off, since it would add an empty last part: "w/" becomes the
        // single part "w". The parts are views into `path`, so what outlives this round is copied.
        const std::string path = folder ? name.substr(0, name.size() - 1) : name;
        const std::vector<std::string_view> parts = partsOf(path);
        if (parts.size() == 1 && !folder)
            throw PackError(shown(name) + " lies outside a folder; a world's files lie in a folder of its name");
        // The first entry sets the name, and each later one must lie in the same folder.
        if (world.name.empty()) world.name = parts[0];
        if (parts[0] != world.name)
            throw PackError(shown(name) + " lies outside the world's folder " + shown(world.name));
        if (const std::string fault = worldNameFault(world.name); !fault.empty()) throw PackError(fault);
        if (folder && parts.size() == 1) continue;  // the folder itself
        const bool inPlays = parts.size() >= 2 && parts[1] == playsFolder;
        if (folder && inPlays && parts.size() == 2) continue;  // the plays folder
        // Exactly three parts, so a folder inside the plays folder, or a file inside such a
        // folder, is refused below.
        const bool play = inPlays && parts.size() == 3 && !folder && playNameFault(parts[2]).empty();
        if (!play && (parts.size() != 2 || folder || !isWorldFile(parts[1])))
            throw PackError(shown(name) + " is none of a world's files");
        // Built anew from the parts, so "w/map.txt" and "w\map.txt" become the same name and the
        // second is caught as a duplicate.
        const std::string file = play ? playPath(parts[2]) : std::string(parts[1]);
        if (!seen.insert(file).second) throw PackError(shown(name) + " is there twice");
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
            throw PackError(shown(name) + " is encrypted");
        if (!(stat.valid & ZIP_STAT_SIZE)) throw PackError(shown(name) + " has no size");
        // The two methods every unpacker reads (the web page's too).
        if ((stat.valid & ZIP_STAT_COMP_METHOD) && stat.comp_method != ZIP_CM_STORE &&
            stat.comp_method != ZIP_CM_DEFLATE)
            throw PackError(shown(name) + " is compressed by method " + std::to_string(stat.comp_method) +
                            "; a world's zip holds its files stored or deflated");
        files.push_back({zip_uint64_t(i), file, stat.size});
    }
    if (const auto plays =
            std::count_if(files.begin(), files.end(), [](const Entry& e) { return e.file.starts_with(playPath("")); });
        size_t(plays) > maxPlays)
        throw PackError("holds " + std::to_string(plays) + " recordings; a world has at most " +
                        std::to_string(maxPlays));
    // Reached when the doubled name is one the loop skips before `seen`, such as the world's
    // folder itself. An archive opened without the stricter checks is never unpacked.
    if (twice) throw PackError("not a zip a world can come from: " + error.text());
    std::vector<std::string_view> required(requiredSources.begin(), requiredSources.end());
    required.insert(required.end(), fief::worldFileNames.begin(), fief::worldFileNames.end());
    for (std::string_view name : required)
        if (!seen.count(std::string(name)))
            throw PackError("has no " +
                            (world.name.empty() ? std::string(name) : world.name + "/" + std::string(name)));

    // These are the sizes the entries declare, tested before anything is unpacked; readEntry then
    // holds each entry to its number, so the limits apply to the real bytes too.
    uint64_t total = 0;
    for (const Entry& e : files) {
        if (e.size > maxPackedFileBytes)
            throw PackError(shown(world.name + "/" + e.file) + " would unpack to " + std::to_string(e.size) +
                            " bytes, more than the " + mebibytes(maxPackedFileBytes) + " a world's file may have");
        total += e.size;
    }
    if (total > maxPackedWorldBytes)
        throw PackError("would unpack to " + std::to_string(total) + " bytes, more than the " +
                        mebibytes(maxPackedWorldBytes) + " a world may have");
    for (const Entry& e : files)
        store(world, e.file, readEntry(archive.get(), e.index, world.name + "/" + e.file, e.size));
    return world;
}

namespace {

bool isPlainFile(const fs::path& path) {
    std::error_code ec;
    // The link itself is looked at, not its target, so a link to a file with the right bytes does
    // not count as plain. Neither does a path that does not exist.
    return fs::is_regular_file(fs::symlink_status(path, ec));
}

// mason edits a world in its own folder, so its window recordings
// (mason-YYYYMMDD-HHMMSS.keys) land there, its author's tests of the editor,
// and its lock file, which one that was killed leaves behind: neither the
// world's files nor another's.
bool isEditorsOwn(const fs::path& path) {
    const std::string name = path.filename().string();
    // Each 0 stands for any digit and the other characters for themselves. Only the form is
    // tested, so "mason-99999999-999999.keys" matches too.
    const std::string_view shape = "mason-00000000-000000.keys";
    if (!isPlainFile(path)) return false;
    if (name == ".mason.lock") return true;
    // Equal length is what allows the loop to index both strings with one counter.
    if (name.size() != shape.size()) return false;
    for (size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == '0' ? !std::isdigit(static_cast<unsigned char>(name[i])) : name[i] != shape[i]) return false;
    return true;
}

// Why the folder, which holds something, is not this world's; empty when it
// is: the world's files with their bytes, and besides them only a plays
// folder of recordings, those the zip holds too with the zip's bytes, and
// mason's own files. The zip's recordings the folder lacks are added to
// `lacking`.
std::string notThisWorld(const PackedWorld& world, const fs::path& dir, NamedFiles& lacking) {
    std::error_code ec;
    // Starts with every name in the folder except mason's own; each one accounted for is erased,
    // and whatever remains at the end is foreign.
    std::set<std::string> there;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec))
        if (!isEditorsOwn(entry.path())) there.insert(entry.path().filename());
    if (ec) throw FileError(dir.string() + ": cannot be read: " + ec.message());
    for (const auto& [name, bytes] : filesOf(world)) {
        // Recordings are compared further down, where a missing one is noted and not held against
        // the folder.
        if (name.starts_with(playPath(""))) continue;
        if (!there.erase(name)) return "no " + name;
        if (!isPlainFile(dir / name) || readFile(dir / name) != *bytes) return name + " differs";
    }
    if (there.erase(playsFolder)) {
        const fs::path plays = dir / playsFolder;
        // A link to a folder is refused as well, so recordings are not written through it to
        // another place.
        if (!fs::is_directory(fs::symlink_status(plays, ec))) return playPath("") + " is not a folder";
        std::set<std::string> recorded;
        for (const fs::directory_entry& entry : fs::directory_iterator(plays, ec)) {
            const std::string name = entry.path().filename();
            // Recordings the zip does not know are accepted if their names are valid and they are
            // plain files: the user may have made them since unpacking.
            if (!playNameFault(name).empty() || !isPlainFile(entry.path()))
                return playPath(name) + " is not the world's";
            recorded.insert(name);
        }
        if (ec) throw FileError(plays.string() + ": cannot be read: " + ec.message());
        for (const auto& [name, bytes] : world.plays)
            if (!recorded.count(name))
                lacking.push_back({playPath(name), &bytes});
            else if (readFile(plays / name) != bytes)
                return playPath(name) + " differs";
    } else {
        // Without the folder, every recording of the zip is lacking.
        for (const auto& [name, bytes] : world.plays) lacking.push_back({playPath(name), &bytes});
    }
    if (!there.empty()) return *there.begin() + " is not the world's";
    return "";
}

// The files written together into dir, and plays/ made first when one of
// them lies there; what was made for them is removed again when they fail.
void writeInto(const fs::path& dir, const NamedFiles& files, bool dirExisted) {
    std::error_code ec;
    const fs::path plays = dir / playsFolder;
    // Noted before anything is created, since afterwards a folder made here could not be told from
    // one that was there.
    const bool playsExisted = fs::exists(plays, ec);
    const bool anyPlay =
        std::any_of(files.begin(), files.end(), [](const auto& f) { return f.first.starts_with(playPath("")); });
    // writeFilesTogether makes only `dir` and its parents, so the folder for the recordings must
    // stand before it runs. This may create `dir` as well, which is why the caller says whether
    // that existed.
    if (anyPlay && !playsExisted) fs::create_directories(plays, ec);
    try {
        writeFilesTogether(dir, files);
    } catch (const FileError&) {
        if (anyPlay && !playsExisted) fs::remove(plays, ec);  // left empty by the failed write
        // Comes after the plays folder because fs::remove takes only an empty directory. For the
        // same reason it cannot delete a folder in which something else has appeared.
        if (!dirExisted) fs::remove(dir, ec);
        throw;
    }
}

}  // namespace

// A missing or empty folder receives the whole world. A folder that holds something is left as it
// is, or gets only the recordings it lacks, and the answer is then `reused` even if some were
// added. Files already there are not overwritten.
Unpacked writeUnpackedWorld(const PackedWorld& world, const fs::path& dir) {
    std::error_code ec;
    // Asked before writeInto creates the folder, so that a failed write removes only a folder made
    // by this call.
    const bool existed = fs::exists(dir, ec);
    if (existed) {
        if (!fs::is_directory(dir, ec)) throw FileError(dir.string() + ": exists and is not a folder; nothing written");
        if (!fs::is_empty(dir, ec)) {
            NamedFiles lacking;
            if (const std::string differs = notThisWorld(world, dir, lacking); !differs.empty())
                throw FileError(dir.string() + ": already holds files that are not this world's (" + differs +
                                "); nothing written");
            if (!lacking.empty()) writeInto(dir, lacking, true);
            return Unpacked::reused;
        }
    }
    writeInto(dir, filesOf(world), existed);
    return Unpacked::written;
}

// The name passed worldNameFault in unzipWorld, so the result lies directly beside the zip. A
// PackedWorld from elsewhere needs the same check first.
fs::path besideZip(const fs::path& zip, const PackedWorld& world) { return zip.parent_path() / world.name; }

fs::path unpackToOpen(const fs::path& zip, const fs::path& elsewhere) {
    PackedWorld world;
    try {
        // A FileError from readFile passes through as it is, since it already names the path; a
        // PackError does not know the zip's path, so it is added below.
        world = unzipWorld(readFile(zip));
    } catch (const PackError& e) {
        throw FileError(zip.string() + ": " + e.what());
    }
    std::error_code ec;
    fs::path dir = besideZip(zip, world);
    // Existence is asked first: a world already unpacked beside the zip is opened there, even
    // where new folders cannot be made, since a complete copy needs no writing.
    if (!fs::exists(dir, ec) && ::access(zip.parent_path().c_str(), W_OK | X_OK) != 0) {
        fs::create_directories(elsewhere, ec);
        dir = elsewhere / world.name;
    }
    try {
        writeUnpackedWorld(world, dir);
    } catch (const FileError& e) {
        // Adds what the user can do, because the usual cause is a folder of that name with other
        // or changed files in it, which writeUnpackedWorld refuses to touch.
        throw FileError(std::string(e.what()) + ": open that folder itself, or move it away");
    }
    return dir;
}

}  // namespace fief_source
