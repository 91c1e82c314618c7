// Decoding follows fief's reading of the files: a script length of 32768 or
// more reads as empty and consumes nothing, bytes missing at the end of
// WORLD.SCR read as 0, and a memory image fills its table from its start.
#include "fief/source/world_binary.h"

#include <algorithm>

namespace fief_source {

namespace {

// Low byte first. The cast to unsigned before the shift gives a negative value its two's
// complement bytes: -2 becomes FE FF. `out` must already reach at + 2 bytes.
void putWord(Bytes& out, size_t at, int16_t value) {
    out[at] = uint8_t(uint16_t(value));
    out[at + 1] = uint8_t(uint16_t(value) >> 8);
}
// The inverse of putWord: FE FF is 65534 as an unsigned word, and -2 again after the cast.
int16_t wordAt(const Bytes& in, size_t at) { return int16_t(uint16_t(in[at] | in[at + 1] << 8)); }

template <size_t N>
void putWords(Bytes& out, const std::array<int16_t, N>& words) {
    for (size_t i = 0; i < N; ++i) putWord(out, 2 * i, words[i]);
}
template <size_t N>
void takeWords(const Bytes& in, std::array<int16_t, N>& words) {
    for (size_t i = 0; i < N; ++i) words[i] = wordAt(in, 2 * i);
}

// `table` must have the full tableBytes[f], since nothing here checks its size; decodeImage passes
// one padded with zeros.
void setTable(WorldModel& w, ImageFile f, const Bytes& table) {
    switch (f) {
        case paletteFile: takeWords(table, w.palette); break;
        case itemFile: takeWords(table, w.items); break;
        case mapFile: takeWords(table, w.map); break;
        case tileFile:
            for (int n = 0; n < fief::tileCount; ++n) {
                // A tile's record is two header words, 4 bytes, and then its pixels. The model
                // keeps the pixels apart from the headers, so tile 2's start at 200 in tilePixels.
                const size_t at = size_t(n) * tileBytes;
                w.tileHeader[n] = {wordAt(table, at), wordAt(table, at + 2)};
                std::copy_n(table.begin() + at + 4, pixelsPerTile, w.tilePixels.begin() + n * pixelsPerTile);
            }
            break;
    }
}

// Splits a file into the table and, in ImageRaw, whatever the table cannot express, so that
// encodeImage can write those oddities back.
void decodeImage(WorldModel& w, ImageFile f, const Bytes& file) {
    ImageRaw& raw = w.images[f];
    Bytes table(tableBytes[f], 0);
    // Too short to hold a header: the bytes are kept as they are and the table is all zeros.
    if (file.size() < imageHeaderBytes) {
        raw.wholeFile = file;
        setTable(w, f, table);
        return;
    }
    raw.mark = file[0];
    raw.segment = uint16_t(file[1] | file[2] << 8);
    raw.offset = uint16_t(file[3] | file[4] << 8);
    const uint16_t length = uint16_t(file[5] | file[6] << 8);
    // Only an unusual length is stored. The body's extent below comes from the file's size and not
    // from this field.
    if (length != tableBytes[f]) raw.length = length;
    const size_t body = file.size() - imageHeaderBytes;
    std::copy_n(file.begin() + imageHeaderBytes, std::min(body, table.size()), table.begin());
    // At most one of the two applies: a short body records where it stopped, a long one keeps its
    // surplus. A body of exactly the table's size sets neither.
    if (body < table.size()) raw.bodyCut = body;
    if (body > table.size()) raw.trailing.assign(file.begin() + imageHeaderBytes + table.size(), file.end());
    setTable(w, f, table);
}

Bytes encodeImage(const WorldModel& w, ImageFile f) {
    const ImageRaw& raw = w.images[f];
    // Such a file goes back byte for byte, and the table is not consulted.
    if (raw.wholeFile) return *raw.wholeFile;
    const uint16_t length = raw.length.value_or(uint16_t(tableBytes[f]));
    Bytes file = {
        raw.mark,        uint8_t(raw.segment), uint8_t(raw.segment >> 8), uint8_t(raw.offset), uint8_t(raw.offset >> 8),
        uint8_t(length), uint8_t(length >> 8)};
    const Bytes table = tableOf(w, f);
    // Writes the table only as far as the file's body went, so the zeros added in decoding are not
    // written. The min keeps the range valid should bodyCut exceed the table.
    file.insert(file.end(), table.begin(), table.begin() + std::min(raw.bodyCut.value_or(table.size()), table.size()));
    file.insert(file.end(), raw.trailing.begin(), raw.trailing.end());
    return file;
}

void decodeScripts(WorldModel& w, const Bytes& file) {
    size_t pos = 0;
    // Reading past the end gives 0, so `pos` may run beyond the file: the remaining scripts then
    // get length 0 and need no special case.
    auto byteAt = [&](size_t i) -> uint8_t { return i < file.size() ? file[i] : 0; };
    for (int m = 0; m < fief::scriptCount; ++m) {
        const uint16_t length = uint16_t(byteAt(pos) | byteAt(pos + 1) << 8);
        pos += 2;
        // The length is kept so that encodeScripts can write it again. The next script's length is
        // read directly after these two bytes.
        if (length > maxScriptLength) {
            w.scriptLength[m] = length;
            continue;
        }
        Bytes& script = w.scripts[m];
        script.resize(length);
        for (size_t i = 0; i < length; ++i) script[i] = byteAt(pos + i);
        pos += length;
    }
    if (pos < file.size()) w.scriptTrailing.assign(file.begin() + pos, file.end());
    // A file that stopped early is remembered by its size. The bytes 02 00 41 give script 0 the
    // bytes 41 00 and leave the others empty; encoding writes both bytes and all the lengths, then
    // cuts the result back to 3 bytes.
    if (pos > file.size()) w.scriptFileSize = file.size();
}

Bytes encodeScripts(const WorldModel& w) {
    Bytes file;
    for (int m = 0; m < fief::scriptCount; ++m) {
        const Bytes& script = w.scripts[m];
        // A recorded length stands in for the script's own size, which is 0 for a script decoded
        // that way.
        const uint16_t length = w.scriptLength[m].value_or(uint16_t(script.size()));
        file.push_back(uint8_t(length));
        file.push_back(uint8_t(length >> 8));
        file.insert(file.end(), script.begin(), script.end());
    }
    file.insert(file.end(), w.scriptTrailing.begin(), w.scriptTrailing.end());
    // Only ever shortens the file. If the scripts now take no more room than the recorded size,
    // everything is written.
    if (w.scriptFileSize && *w.scriptFileSize < file.size()) file.resize(*w.scriptFileSize);
    return file;
}

}  // namespace

// Builds the table from the model's current values, the counterpart of setTable; a change to the
// layout in one needs the same change in the other.
Bytes tableOf(const WorldModel& w, ImageFile f) {
    Bytes table(tableBytes[f], 0);
    switch (f) {
        case paletteFile: putWords(table, w.palette); break;
        case itemFile: putWords(table, w.items); break;
        case mapFile: putWords(table, w.map); break;
        case tileFile:
            for (int n = 0; n < fief::tileCount; ++n) {
                const size_t at = size_t(n) * tileBytes;
                putWord(table, at, w.tileHeader[n][0]);
                putWord(table, at + 2, w.tileHeader[n][1]);
                std::copy_n(w.tilePixels.begin() + n * pixelsPerTile, pixelsPerTile, table.begin() + at + 4);
            }
            break;
    }
    return table;
}

WorldModel decodeWorld(const WorldFiles& files) {
    WorldModel w;
    // ImageFile values serve as indices into both the files and the model's raw parts, so they
    // must stay 0 to 3.
    for (int f = 0; f < 4; ++f) decodeImage(w, ImageFile(f), files.images[f]);
    decodeScripts(w, files.scripts);
    return w;
}

WorldFiles encodeWorld(const WorldModel& w) {
    WorldFiles files;
    // Each image is put together from its table and its own ImageRaw, independently of the other
    // images and the scripts.
    for (int f = 0; f < 4; ++f) files.images[f] = encodeImage(w, ImageFile(f));
    files.scripts = encodeScripts(w);
    return files;
}

}  // namespace fief_source
