// The order of reading matters: raw.txt overrides the palette from the PNG and
// cells of the grid, and its script lengths need the scripts to be in.
#include "fief/source/world_source.h"

#include "fief/source/item_source.h"
#include "fief/source/map_source.h"
#include "fief/source/raw_source.h"
#include "fief/source/script_source.h"
#include "fief/source/source_text.h"
#include "fief/source/tile_sheet.h"

namespace fief_source {

namespace {

const Bytes& required(const SourceFiles& files, const std::string& name) {
    auto found = files.find(name);
    if (found == files.end()) throw SourceError(name, 0, "missing from the world source");
    return found->second;
}

std::string_view textOf(const Bytes& b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }
Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

}  // namespace

WorldModel parseSource(const SourceFiles& files, SourceMap* where) {
    WorldModel w;
    const TileSheet sheet = decodeTileSheet(required(files, tileSourceName), tileSourceName);
    w.palette = sheet.palette;
    w.tilePixels = sheet.pixels;
    parseMap(textOf(required(files, mapSourceName)), w.map, where);
    parseItems(textOf(required(files, itemSourceName)), w.items, where);
    parseScripts(textOf(required(files, scriptSourceName)), w.scripts, where);
    if (auto raw = files.find(rawSourceName); raw != files.end()) parseRaw(textOf(raw->second), w, where);
    return w;
}

SourceFiles emitSource(const WorldModel& w) {
    SourceFiles files;
    TileSheet sheet;
    sheet.palette = w.palette;
    sheet.pixels = w.tilePixels;
    files[tileSourceName] = encodeTileSheet(sheet);
    std::vector<PlacedCell> unlisted;
    files[mapSourceName] = bytesOf(emitMap(w.map, unlisted));
    files[itemSourceName] = bytesOf(emitItems(w.items));
    files[scriptSourceName] = bytesOf(emitScripts(w.scripts));
    const std::string raw = emitRaw(w, unlisted);
    if (!raw.empty()) files[rawSourceName] = bytesOf(raw);
    return files;
}

}  // namespace fief_source
