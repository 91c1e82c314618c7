// A world as one zip: the round trip gives every byte back, the same world
// always gives the same zip, and unpacking refuses what would leave the
// folder, pretend to be a file, expand without bound, or lack or add a file.
#include "fief/source/world_pack.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fief/source/world_check.h"
#include "fief/source/world_source_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace world_testing;

// The built files are encoded from the source and not read from the folder, so the two halves
// belong together whether or not a build lies there.
PackedWorld demoWorld() {
    PackedWorld world{"demo", readSourceFiles(DEMO_WORLD_DIR), {}, {}};
    world.built = encodeWorld(checkSource(world.source).world);
    return world;
}

// A world whose built files carry bytes its tables cannot hold, so its
// source needs raw.txt.
PackedWorld rawWorld() {
    // The name has a space and parentheses on purpose: both are allowed in a world's name and must
    // come through zip and folder unchanged.
    PackedWorld world{"odd world (2)", {}, encodeWorld(plainWorld()), {}};
    world.built.images[paletteFile].push_back(0x5A);
    world.built.scripts.push_back(0x01);
    // The source is made from the built files after they were changed, not before, or it would
    // know nothing of the added bytes and the two halves would disagree.
    world.source = emitSource(decodeWorld(world.built));
    return world;
}

// One entry of a zip made here: any name, any bytes, any Unix mode.
struct Entry {
    std::string name;
    Bytes bytes;
    unsigned mode = S_IFREG | 0644;
    zip_int32_t method = -1;  // deflated, or stored where the zip is not compressed
};

// Builds the zip in memory with libzip directly and not with zipWorld, so that it can hold entries
// zipWorld would refuse to write.
Bytes makeZip(const std::vector<Entry>& entries, bool compress = true) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    // The archive takes over the buffer and releases it in zip_close. This second reference keeps
    // the buffer alive so that the finished bytes can be read from it; zip_source_free below gives
    // it back.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    for (const Entry& e : entries) {
        // A name that ends in a slash is a folder. The slash is cut off for zip_dir_add, which
        // puts one there itself.
        const bool folder = !e.name.empty() && e.name.back() == '/';
        // The data of a file is not copied here: libzip reads it in zip_close, so the entries must
        // stay unchanged until then. The last 0 of zip_source_buffer leaves the bytes in the
        // caller's ownership.
        const zip_int64_t index = folder
                                      ? zip_dir_add(archive, e.name.substr(0, e.name.size() - 1).c_str(), 0)
                                      : zip_file_add(archive, e.name.c_str(),
                                                     zip_source_buffer(archive, e.bytes.data(), e.bytes.size(), 0), 0);
        EXPECT_GE(index, 0) << e.name << ": " << zip_strerror(archive);
        const zip_int32_t method = e.method >= 0 ? e.method : compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
        EXPECT_EQ(zip_set_file_compression(archive, index, method, 1), 0) << e.name << ": " << zip_strerror(archive);
        // For an entry marked as Unix the upper 16 bits of the external attributes are the mode,
        // which is how a link or a device is told from a regular file.
        zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, e.mode << 16);
    }
    // Nothing is in the buffer before this call: the entries are compressed and written here. Its
    // size may be asked only afterwards.
    EXPECT_EQ(zip_close(archive), 0) << zip_strerror(archive);
    zip_stat_t stat;
    zip_source_stat(buffer, &stat);
    Bytes bytes(stat.size);
    zip_source_open(buffer);
    zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

// The demo world's files as entries of a zip of another tool.
std::vector<Entry> demoEntries() {
    // The order matters to the tests that change entries by index: the source files come first,
    // then the four image files, and the scripts' built file is last, where back() and pop_back()
    // reach it.
    Bytes zip = zipWorld(demoWorld());
    std::vector<Entry> entries;
    const PackedWorld world = unzipWorld(zip);
    for (const auto& [name, bytes] : world.source) entries.push_back({"demo/" + name, bytes});
    for (int f = 0; f < 4; ++f) entries.push_back({std::string("demo/") + imageFileNames[f], world.built.images[f]});
    entries.push_back({std::string("demo/") + scriptFileName, world.built.scripts});
    return entries;
}

// Changes an entry's header fields, in its local header and in the central
// directory alike, as a hand-made zip would: `size` the unpacked size it
// declares (0: left as it is), `rename` a new name of the same length.
void patchEntry(Bytes& zip, const std::string& name, uint32_t size, const std::string& rename = "") {
    // Reads four bytes as a little-endian number, the byte order of a zip's header fields.
    auto at = [&](size_t i) {
        return uint32_t(zip[i] | zip[i + 1] << 8 | zip[i + 2] << 16 | uint32_t(zip[i + 3]) << 24);
    };
    int patched = 0;
    // Looks at each offset and does not follow the directory. 46 is the fixed length of a central
    // header, the longer of the two, so the fields read below lie within the zip.
    for (size_t i = 0; i + 46 < zip.size(); ++i) {
        // The marks that open a local header and a central one. The two hold the same fields at
        // different offsets, hence the pairs of numbers below.
        const bool local = at(i) == 0x04034b50, central = at(i) == 0x02014b50;
        if (!local && !central) continue;
        const size_t nameAt = i + (local ? 30 : 46),
                     length = zip[i + (local ? 26 : 28)] | zip[i + (local ? 27 : 29)] << 8;
        // Packed data may hold the same four bytes by chance. Such a place is passed over, as is
        // another entry's header, because the name does not match or would run past the end.
        if (nameAt + length > zip.size() || std::string(zip.begin() + nameAt, zip.begin() + nameAt + length) != name)
            continue;
        // The lowest byte goes first: a size of 1000 is written as E8 03 00 00.
        if (size)
            for (int b = 0; b < 4; ++b) zip[i + (local ? 22 : 24) + b] = uint8_t(size >> (8 * b));
        // Written over the old name in place. A name of another length would run into the
        // following bytes or leave a part of the old one.
        if (!rename.empty()) std::copy(rename.begin(), rename.end(), zip.begin() + nameAt);
        ++patched;
    }
    // One local and one central header must have been found. With fewer the two would contradict
    // each other, and the zip would be refused for that and not for the fault under test.
    ASSERT_EQ(patched, 2) << name;
}

// Turns the result into text that a test can search. Only PackError counts as a refusal; an
// exception of another type escapes and fails the test. "(accepted)" holds none of the expected
// wordings.
std::string refusal(const Bytes& zip) {
    try {
        unzipWorld(zip);
    } catch (const PackError& e) {
        return e.what();
    }
    return "(accepted)";
}

// The folder is named after the process and the running test, so tests run in parallel do not
// meet. Two of these alive at once in one test would share a folder, and the second would empty
// it.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("world_pack_test." + std::to_string(::getpid()) + "." +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() {
        // A run that was killed may have left a folder under this name, and the tests count on
        // starting with an empty one.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

void expectSame(const PackedWorld& a, const PackedWorld& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.source, b.source);
    // Compared inside EXPECT_TRUE so that a mismatch reports only the expression and does not
    // print the files' bytes.
    EXPECT_TRUE(a.built == b.built);
    EXPECT_EQ(a.plays, b.plays);
}

// The demo world with two recordings of its own.
PackedWorld recordedWorld() {
    PackedWorld world = demoWorld();
    world.plays["fief-20270103-215800.keys"] = bytesOf("right right\n");
    world.plays["crates (2).keys"] = bytesOf("down\nesc\n");
    return world;
}

TEST(WorldPack, RoundTripGivesEveryByteBack) {
    // One world with plain files only, one that needs raw.txt and one with recordings, so that
    // each optional part is there at least once.
    for (const PackedWorld& world : {demoWorld(), rawWorld(), recordedWorld()}) {
        SCOPED_TRACE(world.name);
        const Bytes zip = zipWorld(world);
        expectSame(unzipWorld(zip), world);

        TempDir dir;
        EXPECT_EQ(writeUnpackedWorld(unzipWorld(zip), dir.path / world.name), Unpacked::written);
        // Read again from the folder and not from memory, which covers the writing and the three
        // readers as well as the zip.
        PackedWorld back{world.name, readSourceFiles(dir.path / world.name), readWorldFiles(dir.path / world.name),
                         readPlays(dir.path / world.name)};
        expectSame(back, world);
        // The files on disk have new times and the folder may list them in any order; neither may
        // show in the zip.
        EXPECT_EQ(zipWorld(back), zip);
    }
    // Makes sure that the odd world has its raw.txt. If it lost it, the loop above would still
    // pass but no longer cover that file.
    EXPECT_TRUE(rawWorld().source.count(rawSourceName));
}

TEST(WorldPack, SameWorldSameBytesWhateverTheClockAndZone) {
    const PackedWorld world = demoWorld();
    const Bytes first = zipWorld(world);
    const char* zone = std::getenv("TZ");
    // Copied before the loop, because setenv may make the string behind zone invalid. Afterwards
    // zone is used only to tell whether TZ was set at all.
    const std::string saved = zone ? zone : "";
    // POSIX counts the offset westwards, so KIR-14 is 14 hours ahead of UTC and PST8PDT 8 behind.
    // A local time written into the zip would differ between these runs.
    for (const char* other : {"KIR-14", "PST8PDT", "UTC0"}) {
        ::setenv("TZ", other, 1);
        ::tzset();
        EXPECT_EQ(zipWorld(world), first) << other;
    }
    zone ? ::setenv("TZ", saved.c_str(), 1) : ::unsetenv("TZ");
    ::tzset();
}

TEST(WorldPack, ReadsZipsOfOtherTools) {
    // The folder as an entry of its own, the files stored, in another order.
    std::vector<Entry> entries = demoEntries();
    std::reverse(entries.begin(), entries.end());
    // Put in after the reversal so that the folder comes first.
    entries.insert(entries.begin(), {"demo/", {}, S_IFDIR | 0755});
    expectSame(unzipWorld(makeZip(entries, false)), demoWorld());
    // Modes left out (a zip from a system without them).
    for (Entry& e : entries) e.mode = 0;
    expectSame(unzipWorld(makeZip(entries)), demoWorld());
}

TEST(WorldPack, RefusesWhatIsNotJustTheWorldsFiles) {
    // 17 MiB breaks the limit of 16 for one file. 15 MiB keeps it, but four such files make 60 and
    // break the limit of 48 for the world. Being zeros they pack very small, so the size of the
    // zip gives no hint.
    const Bytes zeros17(17u << 20), zeros15(15u << 20);
    struct Case {
        const char* what;
        // A std::function and not a function pointer, since the two rows with bombs capture the
        // zeros above.
        std::function<void(std::vector<Entry>&)> change;
        const char* refusal;
    };
    const std::vector<Case> cases = {
        {"a name with ..",
         [](auto& e) {
             e.push_back({"demo/../map.txt", bytesOf("x")});
         },
         "leads out of its folder"},
        {"a .. behind a backslash", [](auto& e) { e[1].name = "demo\\..\\..\\map.txt"; }, "leads out of its folder"},
        {"an absolute path",
         [](auto& e) {
             e.push_back({"/tmp/demo/map.txt", bytesOf("x")});
         },
         "is an absolute path"},
        {"a drive",
         [](auto& e) {
             e.push_back({"C:/demo/map.txt", bytesOf("x")});
         },
         "is an absolute path"},
        {"a symbolic link", [](auto& e) { e[1].mode = S_IFLNK | 0777, e[1].bytes = bytesOf("/etc/passwd"); },
         "is a link"},
        {"a device", [](auto& e) { e[1].mode = S_IFCHR | 0644; }, "is not a regular file"},
        {"a missing file", [](auto& e) { std::erase_if(e, [](const Entry& x) { return x.name == "demo/items.txt"; }); },
         "has no demo/items.txt"},
        {"a missing built file", [](auto& e) { e.pop_back(); }, "has no demo/WORLD."},
        {"an extra file",
         [](auto& e) {
             e.push_back({"demo/notes.txt", bytesOf("x")});
         },
         "is none of a world's files"},
        {"a file in a subfolder", [](auto& e) { e[0].name = "demo/sub/tiles.png"; }, "is none of a world's files"},
        {"files at the top", [](auto& e) { e[4].name = "tiles.png"; }, "lies outside a folder"},
        {"a second folder", [](auto& e) { e[3].name = "other/" + e[3].name.substr(5); },
         "lies outside the world's folder"},
        {"a hidden folder",
         [](auto& e) {
             // Every entry is moved, so all still lie in one folder and the dot in front is the
             // only thing wrong.
             for (Entry& x : e) x.name = "." + x.name;
         },
         "starts with a dot"},
        {"too many entries",
         [](auto& e) {
             // 68 recordings break the limit of 64 as well, but together with the world's own
             // files they pass 76 entries, and that is the refusal expected: the entries are
             // counted first.
             for (int i = 0; i < 68; ++i) e.push_back({"demo/plays/" + std::to_string(i) + ".keys", {}});
         },
         "entries; a world has at most 76"},
        {"too many recordings",
         [](auto& e) {
             // One recording too many, yet few enough that the total stays within the 76 entries;
             // otherwise the other limit would answer.
             for (int i = 0; i < 65; ++i) e.push_back({"demo/plays/" + std::to_string(i) + ".keys", {}});
         },
         "holds 65 recordings; a world has at most 64"},
        {"a recording not named .keys",
         [](auto& e) {
             e.push_back({"demo/plays/notes.txt", bytesOf("x")});
         },
         "is none of a world's files"},
        {"a recording of an unsafe name",
         [](auto& e) {
             e.push_back({"demo/plays/.hidden.keys", bytesOf("x")});
         },
         "is none of a world's files"},
        {"a recording deeper down",
         [](auto& e) {
             e.push_back({"demo/plays/old/a.keys", bytesOf("x")});
         },
         "is none of a world's files"},
        {"a bomb in one file", [&](auto& e) { e.back().bytes = zeros17; },
         "more than the 16 MiB a world's file may have"},
        {"a bomb in all of them",
         [&](auto& e) {
             // Three of these make 45 MiB, still under the limit, so it is the fourth that breaks
             // it. The check must therefore add up over the files.
             for (int i = 4; i < 8; ++i) e[i].bytes = zeros15;
         },
         "more than the 48 MiB a world may have"},
    };
    for (const Case& c : cases) {
        // Taken anew for each row, because the changes address entries by index and would build on
        // one another.
        std::vector<Entry> entries = demoEntries();
        c.change(entries);
        EXPECT_NE(refusal(makeZip(entries)).find(c.refusal), std::string::npos)
            << c.what << ": " << refusal(makeZip(entries));
    }
}

TEST(WorldPack, RefusesAStreamLongerOrShorterThanItsHeaderSays) {
    std::vector<Entry> entries = demoEntries();
    entries[5].bytes.assign(8u << 20, 0);  // a few KiB packed
    const std::string name = entries[5].name;
    // The file really unpacks to 8388608 bytes. 1000 is far too few and 8388609 one too many, so
    // the unpacked bytes must be counted against the declared size in both directions. Both sizes
    // lie under the 16 MiB limit, which therefore cannot be the reason.
    for (uint32_t declared : {1000u, (8u << 20) + 1}) {
        Bytes zip = makeZip(entries);
        patchEntry(zip, name, declared);
        const std::string why = refusal(zip);
        EXPECT_NE(why.find(declared == 1000 ? "holds more than the 1000 bytes it declares"
                                            : "holds fewer than the 8388609 bytes it declares"),
                  std::string::npos)
            << why;
    }
}

TEST(WorldPack, RefusesAFileTwice) {
    std::vector<Entry> entries = demoEntries();
    // libzip does not add a second entry under a name it already has, so this one goes in under a
    // name of the same length and is renamed in the finished bytes.
    entries.push_back({"demo/map.txu", bytesOf("a second map")});
    Bytes zip = makeZip(entries);
    patchEntry(zip, "demo/map.txu", 0, "demo/map.txt");
    EXPECT_EQ(refusal(zip), "\"demo/map.txt\" is there twice");
}

// In the words the web page uses for them too.
TEST(WorldPack, RefusesAnotherMethodAndADamagedFile) {
    std::vector<Entry> entries = demoEntries();
    // bzip2 is method 12 in a zip. The row needs a libzip built with it; without it makeZip
    // reports the failure at setting the method.
    entries[1].method = ZIP_CM_BZIP2;
    EXPECT_EQ(
        refusal(makeZip(entries)),
        "\"" + entries[1].name + "\" is compressed by method 12; a world's zip holds its files stored or deflated");

    // Stored and not deflated, so the map's text can be found in the zip as it is and changed
    // without spoiling a compressed stream.
    Bytes stored = makeZip(demoEntries(), false);
    const std::string grid = "\ngrid\n";
    const auto at = std::search(stored.begin(), stored.end(), grid.begin(), grid.end());
    ASSERT_NE(at, stored.end());
    // at[0] is the newline and at[1] the g. The length stays the same, so the checksum is all that
    // gives the change away.
    at[1] = 'G';
    EXPECT_EQ(refusal(stored), "\"demo/map.txt\" does not match its checksum (CRC-32): the zip is damaged");
}

TEST(WorldPack, RefusesWhatIsNoZip) {
    Bytes cut = zipWorld(demoWorld());
    cut.resize(cut.size() - 30);  // the end of the central directory lost
    // Three ways to be no zip: nothing at all, which has its own message; the mark of a local
    // header with no structure behind it; and a real zip that has lost its end.
    const std::vector<std::pair<Bytes, std::string>> cases = {
        {Bytes{}, "holds no files"}, {bytesOf("PK\x03\x04 not really"), "not a zip"}, {cut, "not a zip"}};
    for (const auto& [bytes, why] : cases) EXPECT_NE(refusal(bytes).find(why), std::string::npos) << refusal(bytes);
}

TEST(WorldPack, PackRefusesAnUnsafeNameOrAnIncompleteSource) {
    // Among these are both kinds of slash, a leading dot, a letter outside ASCII and a colon. Each
    // must be stopped when packing, before a zip exists that unpacking would refuse.
    for (const char* name : {"", ".", "..", "a/b", "a\\b", ".hidden", "caf\xc3\xa9", "x:y"}) {
        PackedWorld world = demoWorld();
        world.name = name;
        EXPECT_THROW(zipWorld(world), PackError) << name;
    }
    PackedWorld world = demoWorld();
    world.source.erase("scripts.txt");
    EXPECT_THROW(zipWorld(world), PackError);
    // ".keys" has the right ending but nothing before it, and "a/b.keys" would lie a folder
    // deeper.
    for (const char* play : {"notes.txt", ".keys", "a/b.keys", "caf\xc3\xa9.keys"}) {
        PackedWorld recorded = demoWorld();
        recorded.plays[play] = bytesOf("x");
        EXPECT_THROW(zipWorld(recorded), PackError) << play;
    }
    // The name is the last folder of the path once it is resolved: a closing slash does not make
    // it empty, sub/.. leads back to demo, and "." takes the name of the current folder.
    EXPECT_EQ(worldNameOf("worlds/demo/"), "demo");
    EXPECT_EQ(worldNameOf("worlds/demo/sub/.."), "demo");
    EXPECT_EQ(fs::path(worldNameOf(".")), fs::current_path().filename());
}

TEST(WorldPack, UnpacksOnlyIntoAnEmptyFolderOrOneHoldingTheSameWorld) {
    TempDir dir;
    const PackedWorld world = demoWorld();
    // Neither "a" nor "demo" exists yet, so writing has to create the parent as well.
    const fs::path target = dir.path / "a" / "demo";
    EXPECT_EQ(writeUnpackedWorld(world, target), Unpacked::written);
    const auto written = fs::last_write_time(target / "map.txt");
    EXPECT_EQ(writeUnpackedWorld(world, target), Unpacked::reused);
    // An unchanged time shows that the second call left the file alone and did not write the same
    // bytes again.
    EXPECT_EQ(fs::last_write_time(target / "map.txt"), written);

    fs::create_directories(dir.path / "empty");
    EXPECT_EQ(writeUnpackedWorld(world, dir.path / "empty"), Unpacked::written);

    // Each a folder like target but for one thing: refused, and left as it was.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> change;
    };
    const std::vector<Case> cases = {
        {"a file more", [](const fs::path& d) { writeFileReplacing(d / "notes.txt", bytesOf("mine")); }},
        {"a file changed", [](const fs::path& d) { writeFileReplacing(d / "map.txt", bytesOf("mine")); }},
        {"a file missing", [](const fs::path& d) { fs::remove(d / "WORLD.TIL"); }},
        {"a link in a file's place",
         [](const fs::path& d) {
             // The link leads to the very bytes that were there before, so comparing contents
             // through it would find no difference.
             fs::rename(d / "items.txt", d / "items.real");
             fs::create_symlink("items.real", d / "items.txt");
         }},
    };
    for (const Case& c : cases) {
        const fs::path copy = dir.path / c.what;
        fs::copy(target, copy);
        c.change(copy);
        // What the folder held after the change and before the attempt. The link is left out, as
        // its bytes are recorded under the file it leads to.
        std::vector<std::pair<std::string, Bytes>> before;
        for (const auto& e : fs::directory_iterator(copy))
            if (!e.is_symlink()) before.push_back({e.path().filename(), readFile(e.path())});
        EXPECT_THROW(writeUnpackedWorld(world, copy), FileError) << c.what;
        for (const auto& [name, bytes] : before) EXPECT_EQ(readFile(copy / name), bytes) << c.what << ": " << name;
    }
    // A plain file stands where the folder should go, and it must not be replaced.
    writeFileReplacing(dir.path / "file", bytesOf("x"));
    EXPECT_THROW(writeUnpackedWorld(world, dir.path / "file"), FileError);
}

// What fief and mason do with a zip on their command line: the world beside
// it, the same folder again on the next start, a folder the author changed
// refused with a way out, and the user's own folder when the zip's cannot be
// written.
TEST(WorldPack, UnpacksToOpenBesideTheZipOrInTheUsersOwnFolder) {
    TempDir dir;
    const PackedWorld world = demoWorld();
    // The zip's name differs from the world's on purpose: the folder must be called demo, after
    // the name inside the zip, and not castle.
    const fs::path zip = dir.path / "shared" / "castle.world.zip";
    const fs::path own = dir.path / "own";
    fs::create_directories(zip.parent_path());
    writeFileReplacing(zip, zipWorld(world));

    EXPECT_EQ(unpackToOpen(zip, own), zip.parent_path() / "demo");
    // The second call finds the folder it wrote before, which holds the same world, and gives the
    // same path back.
    EXPECT_EQ(unpackToOpen(zip, own), zip.parent_path() / "demo");
    EXPECT_FALSE(fs::exists(own));

    writeFileReplacing(zip.parent_path() / "demo" / "map.txt", bytesOf("changed by mason"));
    try {
        unpackToOpen(zip, own);
        ADD_FAILURE() << "a changed folder was written over";
    } catch (const FileError& e) {
        // The message must tell the user the way out, which is to open the changed folder and not
        // the zip.
        EXPECT_NE(std::string(e.what()).find("open that folder itself"), std::string::npos) << e.what();
    }
    EXPECT_EQ(readFile(zip.parent_path() / "demo" / "map.txt"), bytesOf("changed by mason"));

    // Unpacking reports a PackError, but here a FileError must arrive that names the zip, so a
    // caller has one type to catch and the user sees which file is meant.
    writeFileReplacing(dir.path / "bad.world.zip", bytesOf("no zip"));
    try {
        unpackToOpen(dir.path / "bad.world.zip", own);
        ADD_FAILURE() << "a file that is no zip was unpacked";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.world.zip: "), std::string::npos) << e.what();
    }

    if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder: the read-only case needs another user";
    const fs::path locked = dir.path / "locked" / "castle.world.zip";
    fs::create_directories(locked.parent_path());
    fs::copy_file(zip, locked);
    // The zip can still be read, but no folder can be made beside it, which forces the second
    // choice.
    fs::permissions(locked.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(unpackToOpen(locked, own), own / "demo");
    EXPECT_TRUE(fs::exists(own / "demo" / "WORLD.PAL"));
    // Without the right to write, TempDir could not delete the folder's contents, and the
    // exception from remove_all in its destructor would end the whole test program.
    fs::permissions(locked.parent_path(), fs::perms::owner_all);
}

// The folder of an unpacked world is its author's to play in and edit:
// recordings made there since (fief's in plays/, mason's beside the files)
// and mason's lock stay, and the world is still the zip's.
TEST(WorldPack, RecordingsBesideAnUnpackedWorldStayAndKeepItReusable) {
    TempDir dir;
    const PackedWorld world = recordedWorld();
    const fs::path target = dir.path / "demo";
    EXPECT_EQ(writeUnpackedWorld(world, target), Unpacked::written);
    writeFileReplacing(target / "plays" / "fief-20270104-090000.keys", bytesOf("up\n"));
    writeFileReplacing(target / "mason-20270104-091500.keys", bytesOf("F2\n"));  // mason's, in its window
    writeFileReplacing(target / ".mason.lock", bytesOf(""));                     // left by a mason that was killed
    // Of the zip's two recordings one is now missing. That alone must not make the folder a
    // different world: it is written again.
    fs::remove(target / "plays" / "crates (2).keys");
    EXPECT_EQ(writeUnpackedWorld(world, target), Unpacked::reused);
    // The three are the two from the zip and the one made in plays since. Mason's recording lies
    // beside the files and is not counted.
    EXPECT_EQ(readPlays(target).size(), 3u) << "the author's recording stays, the zip's missing one comes back";
    EXPECT_EQ(readFile(target / "plays" / "crates (2).keys"), world.plays.at("crates (2).keys"));
    EXPECT_EQ(readFile(target / "mason-20270104-091500.keys"), bytesOf("F2\n"));

    struct Case {
        const char* what;
        std::function<void(const fs::path&)> change;
    };
    // The folder copied for these rows has just been accepted with its extra recordings and its
    // lock, so each row shows how narrow that allowance is. The name that is almost mason's has 7
    // and 7 digits where a real one has 8 and 6, so counting 14 digits in all would not be enough.
    const std::vector<Case> cases = {
        {"a recording of the zip's changed",
         [](const fs::path& d) { writeFileReplacing(d / "plays" / "crates (2).keys", bytesOf("mine")); }},
        {"another file in plays",
         [](const fs::path& d) { writeFileReplacing(d / "plays" / "notes.txt", bytesOf("mine")); }},
        {"plays a file",
         [](const fs::path& d) {
             // The folder has to go first, as a file cannot be written under the name of an
             // existing folder.
             fs::remove_all(d / "plays");
             writeFileReplacing(d / "plays", bytesOf("mine"));
         }},
        {"a file named almost as mason names its recordings",
         [](const fs::path& d) { writeFileReplacing(d / "mason-2027010-0915000.keys", bytesOf("mine")); }},
        {"a lock of another name", [](const fs::path& d) { writeFileReplacing(d / ".limner.lock", bytesOf("")); }},
        {"a folder that is a mason recording's name",
         [](const fs::path& d) {
             fs::remove(d / "mason-20270104-091500.keys");
             fs::create_directory(d / "mason-20270104-091500.keys");
         }},
    };
    for (const Case& c : cases) {
        const fs::path copy = dir.path / c.what;
        // Recursive, because without it the plays folder and its recordings would be missing from
        // the copy.
        fs::copy(target, copy, fs::copy_options::recursive);
        c.change(copy);
        EXPECT_THROW(writeUnpackedWorld(world, copy), FileError) << c.what;
    }
    // A recording lying beside the world, not in plays/, is not the world's.
    const fs::path beside = dir.path / "beside";
    fs::copy(target, beside, fs::copy_options::recursive);
    // The same kind of name is welcome inside plays. Beside the files only mason's recordings are
    // accepted, so the place decides as well as the name.
    writeFileReplacing(beside / "fief-20270104-090000.keys", bytesOf("up\n"));
    EXPECT_THROW(writeUnpackedWorld(world, beside), FileError);
}

}  // namespace
