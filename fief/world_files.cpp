// Reading the five world files into the world tables: four memory images and
// the script file of 256 length-prefixed entries read one byte record at a time.
#include "fief/world_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace fief {

namespace {

constexpr int scriptChannel = 1;
constexpr int oneByteRecords = 1;
constexpr int defaultRecordLength = -1;

// The byte of the next one-byte record (0 behind the end of the file).
uint8_t nextByte(platform::Machine& m, const platform::Text& field) {
    m.readRecord(scriptChannel);
    return uint8_t(platform::charCode(field));
}

void loadScripts(platform::Machine& m, FiefState& s, const platform::Text& name) {
    // Opening for input first reports a missing file: the random mode would
    // create an empty one, and the world's files are never written.
    m.openFile(name, scriptChannel, defaultRecordLength, platform::fileInput);
    m.closeAll();

    m.openFile(name, scriptChannel, oneByteRecords, platform::fileRandom);
    platform::Text field;
    m.bindRecordField(scriptChannel, 1, field);
    for (platform::Text& script : s.scripts) {
        const uint8_t lo = nextByte(m, field);
        const uint8_t hi = nextByte(m, field);
        // A length of 32 768 or more reads as negative: the entry is empty.
        const int16_t length = int16_t(lo | hi << 8);
        // Appended in place: joinText would copy the script at every byte.
        for (int i = 0; i < length; ++i) script += char(nextByte(m, field));
    }
    m.closeAll();
}

// Whether the current folder holds none of the world's five files: fief was
// started outside a world, where the report of the first missing file alone
// would not say what fief wants.
bool noWorldHere() {
    for (std::string_view name : worldFileNames)
        if (access(platform::diskPath(platform::Text(name)).c_str(), F_OK) == 0) return false;
    return true;
}

void sayWhatAWorldIs() {
    std::cerr << "fief: no world here: fief plays the five files of a world (";
    for (std::string_view name : worldFileNames) std::cerr << name << (name == worldFileNames.back() ? "" : ", ");
    std::cerr << ") in the current folder; ./run fief DIR plays the world in DIR, "
                 "and fief-world build SRC_DIR DIR makes those files from a world's source\n";
}

// The files fief-world build makes the world files from, as a world's author
// keeps them beside the world files.
constexpr std::string_view sourceNames[] = {"tiles.png", "map.txt", "items.txt", "scripts.txt", "raw.txt"};

bool modifiedAfter(const struct stat& a, const struct stat& b) {
    return a.st_mtim.tv_sec != b.st_mtim.tv_sec ? a.st_mtim.tv_sec > b.st_mtim.tv_sec
                                                : a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}

// A source file changed after the oldest of the world files: what fief plays
// is then not what was last saved in the source. Empty when there is none.
std::string sourceNewerThanWorld() {
    struct stat oldest {};
    bool any = false;
    for (std::string_view name : worldFileNames) {
        struct stat info;
        if (stat(platform::diskPath(platform::Text(name)).c_str(), &info) != 0) continue;
        if (!any || modifiedAfter(oldest, info)) oldest = info;
        any = true;
    }
    for (std::string_view name : sourceNames) {
        struct stat info;
        if (any && stat(platform::diskPath(platform::Text(name)).c_str(), &info) == 0 && modifiedAfter(info, oldest))
            return std::string(name);
    }
    return {};
}

}  // namespace

void loadWorld(platform::Machine& m, FiefState& s) {
    if (noWorldHere()) sayWhatAWorldIs();
    if (const std::string newer = sourceNewerThanWorld(); !newer.empty())
        std::cerr << "fief: WORLD.* are older than the source (" << newer
                  << "): fief plays them as they are; fief-world build . . or F2 in mason builds them afresh\n";
    m.loadMemoryImage(paletteFileName, platform::bytesOf(s.worldPalette));
    m.loadMemoryImage(tileFileName, platform::bytesOf(s.tileImages));
    m.loadMemoryImage(itemFileName, platform::bytesOf(s.itemTable));
    loadScripts(m, s, scriptFileName);
    for (int n = 0; n < scriptCount; ++n) s.labels[n].build(s.scripts[n]);
    m.loadMemoryImage(mapFileName, platform::bytesOf(s.worldMap));
}

}  // namespace fief
