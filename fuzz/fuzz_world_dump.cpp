// fief-world on any input. The bytes are cut into five world files: dump then
// build must give every byte back. The same bytes, cut into the four text
// sources beside a fixed tile sheet, must either build or be refused with a
// SourceError. Input layout: five 16-bit little-endian lengths, then the
// pieces one after another (the last one takes what is left).
#include <array>
#include <cstdlib>
#include <string>

#include "fief/source/source_text.h"
#include "fief/source/world_binary.h"
#include "fief/source/world_source.h"

namespace {

using namespace fief_source;

constexpr int pieces = 5;

std::array<Bytes, pieces> cut(const uint8_t* data, size_t size) {
    std::array<Bytes, pieces> out;
    size_t pos = 2 * pieces;
    for (int i = 0; i < pieces; ++i) {
        size_t length = 2 * i + 1 < int(size) ? size_t(data[2 * i] | data[2 * i + 1] << 8) : 0;
        if (i == pieces - 1 || pos + length > size) length = pos < size ? size - pos : 0;
        out[i].assign(data + pos, data + pos + length);
        pos += length;
    }
    return out;
}

void dumpThenBuild(const std::array<Bytes, pieces>& p) {
    WorldFiles files;
    for (int f = 0; f < 4; ++f) files.images[f] = p[f];
    files.scripts = p[4];
    if (encodeWorld(parseSource(emitSource(decodeWorld(files)))) != files) std::abort();
}

void buildSources(const std::array<Bytes, pieces>& p) {
    static const Bytes tileSheet = emitSource(WorldModel())[tileSourceName];
    SourceFiles sources = {{tileSourceName, p[4].empty() ? tileSheet : p[4]},
                           {"map.txt", p[0]},
                           {"items.txt", p[1]},
                           {"scripts.txt", p[2]},
                           {"raw.txt", p[3]}};
    try {
        parseSource(sources);
    } catch (const SourceError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::array<Bytes, pieces> p = cut(data, size);
    dumpThenBuild(p);
    buildSources(p);
    return 0;
}
