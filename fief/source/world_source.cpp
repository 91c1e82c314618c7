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

// The file's bytes, or nothing with an error when the source lacks it.
const Bytes* required(const SourceFiles& files, const std::string& name, std::vector<Finding>& errors) {
    // A missing file becomes a finding rather than an exception, so parseSource can go on and
    // report the faults of the other files too. The pointer leads into `files`.
    auto found = files.find(name);
    if (found != files.end()) return &found->second;
    FileErrors(name, errors).add(SourceError(name, 0, "missing from the world source"));
    return nullptr;
}

// A view of the same bytes, not a copy, so `b` must outlive it.
std::string_view textOf(const Bytes& b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }
Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

}  // namespace

WorldModel parseSource(const SourceFiles& files, SourceMap* where, std::vector<Finding>& errors) {
    // Starts from the model's defaults, which stay in place for tables whose file is missing.
    WorldModel w;
    if (const Bytes* png = required(files, tileSourceName, errors)) {
        FileErrors(tileSourceName, errors).line([&] {
            const TileSheet sheet = decodeTileSheet(*png, tileSourceName);
            w.palette = sheet.palette;
            w.tilePixels = sheet.pixels;
            // `where` may be null when the caller does not need positions.
            if (where) where->paletteEntries = sheet.paletteEntries;
        });
    }
    if (const Bytes* map = required(files, mapSourceName, errors)) {
        FileErrors mapErrors(mapSourceName, errors);
        parseMap(textOf(*map), w.map, where, mapErrors);
    }
    if (const Bytes* items = required(files, itemSourceName, errors)) {
        FileErrors itemErrors(itemSourceName, errors);
        parseItems(textOf(*items), w.items, where, itemErrors);
    }
    if (const Bytes* scripts = required(files, scriptSourceName, errors)) {
        FileErrors scriptErrors(scriptSourceName, errors);
        parseScripts(textOf(*scripts), w.scripts, where, scriptErrors);
    }
    // Looked up directly and not through `required`, because its absence is no fault. It gets the
    // whole model, already filled by the files above.
    if (auto raw = files.find(rawSourceName); raw != files.end()) {
        FileErrors rawErrors(rawSourceName, errors);
        parseRaw(textOf(raw->second), w, where, rawErrors);
    }
    return w;
}

WorldModel parseSource(const SourceFiles& files, SourceMap* where) {
    std::vector<Finding> errors;
    WorldModel w = parseSource(files, where, errors);
    if (!errors.empty()) {
        const Finding& first = errors.front();
        const size_t colon = first.place.find(':');
        const std::string file = first.place.substr(0, colon);
        const int line = colon == std::string::npos ? 0 : std::stoi(first.place.substr(colon + 1));
        throw SourceError(file, line, first.message);
    }
    return w;
}

SourceFiles emitSource(const WorldModel& w) {
    SourceFiles files;
    TileSheet sheet;
    sheet.palette = w.palette;
    sheet.pixels = w.tilePixels;
    files[tileSourceName] = encodeTileSheet(sheet);
    // Filled by emitMap with the cells that map.txt does not hold and handed to emitRaw, so the
    // map must be emitted before the raw text.
    std::vector<PlacedCell> unlisted;
    files[mapSourceName] = bytesOf(emitMap(w.map, unlisted));
    files[itemSourceName] = bytesOf(emitItems(w.items));
    files[scriptSourceName] = bytesOf(emitScripts(w.scripts));
    const std::string raw = emitRaw(w, unlisted);
    // An empty text means that the other four files hold everything, and raw.txt is then left out
    // of the result altogether.
    if (!raw.empty()) files[rawSourceName] = bytesOf(raw);
    return files;
}

}  // namespace fief_source
