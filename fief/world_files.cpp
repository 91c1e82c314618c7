// Reading the five world files into the world tables: four memory images and
// the script file of 256 length-prefixed entries read one byte record at a time.
#include "fief/world_files.h"

namespace fief {

namespace {

constexpr int scriptChannel = 1;
constexpr int oneByteRecords = 1;
constexpr int defaultRecordLength = -1;

uint8_t nextByte(platform::Machine& m, const platform::Text& field) {
    m.readRecord(scriptChannel);
    return field.empty() ? 0 : uint8_t(field[0]);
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
        for (int i = 0; i < length; ++i) script += char(nextByte(m, field));
    }
    m.closeAll();
}

}  // namespace

void loadWorld(platform::Machine& m, FiefState& s) {
    m.loadMemoryImage(paletteFileName, platform::bytesOf(s.worldPalette));
    m.loadMemoryImage(tileFileName, platform::bytesOf(s.tileImages));
    m.loadMemoryImage(itemFileName, platform::bytesOf(s.itemTable));
    loadScripts(m, s, scriptFileName);
    for (int n = 0; n < scriptCount; ++n) s.labels[n].build(s.scripts[n]);
    m.loadMemoryImage(mapFileName, platform::bytesOf(s.worldMap));
}

}  // namespace fief
