// The world source library does the reading, checking and building; this file
// decides what is read and written, and turns the library's errors into texts
// for the screen.
#include "mason/world_folder.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "fief/source/item_source.h"
#include "fief/source/map_edit.h"
#include "fief/source/map_source.h"
#include "fief/source/source_text.h"
#include "fief/source/tile_sheet.h"
#include "fief/source/world_check.h"
#include "fief/source/world_dirs.h"
#include "mason/new_world.h"
#include "mason/world_view.h"
#include "platform/file_writer.h"
#include "platform/machine.h"

namespace mason {

namespace fs = std::filesystem;
using fief_source::SourceFiles;

namespace {

const fs::path here = ".";

constexpr char notSaved[] = "not saved: ";
constexpr char notReloaded[] = "not reloaded: ";
constexpr char reloaded[] = "reloaded from disk";
constexpr char savedAll[] = "saved: the source and the world files";
constexpr char savedSourceOnly[] = "saved the source; world files not written: ";
constexpr char madeFromDemo[] = "a new world: a copy of the demo world's source";
constexpr char madeEmpty[] = "a new empty world, with the demo world's tiles and items";
constexpr char madeFromDump[] = "the world files were dumped to source first";
constexpr char legendFull[] = "the legend's 94 characters are all in use";
constexpr char rawCellEdited[] = "raw.txt sets a cell that was edited; edit it in raw.txt";
constexpr char rawValueEdited[] = "raw.txt sets a tile, colour or item that was edited; edit it in raw.txt";

std::string textOf(const fief_source::Bytes& b) { return {b.begin(), b.end()}; }

// A fault of scripts.txt is the author's to mend in the script editor; any
// other reading fault leaves a source the editor cannot hold.
bool inScripts(const fief_source::Finding& f) { return fief_source::fileOf(f) == fief_source::scriptSourceName; }

// The folder's source, or the one it is to get when it has none (`note` then
// says which); a made source is written only once it opens without errors.
SourceFiles sourceOfFolder(NewWorld made, std::string& note) {
    SourceFiles files = fief_source::readSourceFiles(here);
    if (!files.empty()) return files;
    if (fief_source::isWorldDirectory(here)) {
        files = fief_source::emitSource(fief_source::decodeWorld(fief_source::readWorldFiles(here)));
        note = madeFromDump;
    } else {
        files = newWorldSource(made);
        note = newWorldNote(made);
    }
    return files;
}

// The playfield's cell values, the commonest first (equal counts in the
// values' order).
std::vector<Cell> byCommonness(const MapWords& map) {
    std::map<Cell, int> counts;
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y) ++counts[fief_source::cellAt(map, x, y)];
    std::vector<std::pair<int, Cell>> order;
    for (const auto& [cell, n] : counts) order.push_back({-n, cell});
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Cell> cells;
    for (const auto& entry : order) cells.push_back(entry.second);
    return cells;
}

// The pens start as the world's commonest cells on 1 … 9 and its commonest
// floor on 0, which is also what cut and delete leave.
void setUpPens(MasonState& s) {
    const std::vector<Cell> cells = byCommonness(s.world.map);
    s.floorCell = {fief::floor, 0, 0, 0};
    for (const Cell& c : cells)
        if (c[0] == fief::floor) {
            s.floorCell = c;
            break;
        }
    s.pens.fill(s.floorCell);
    for (size_t i = 0; i < cells.size() && i + 1 < size_t(penSlots); ++i) s.pens[i] = cells[i];
}

void keepAsSaved(MasonState& s) {
    s.savedMap = s.world.map;
    s.savedPixels = s.world.tilePixels;
    s.savedPalette = s.world.palette;
    s.savedItems = s.world.items;
}

// tiles.png with the editor's tiles and palette; entries the sheet's colour
// map lacked are added only when one of them was edited.
fief_source::Bytes editedTileSheet(const MasonState& s) {
    fief_source::TileSheet sheet =
        fief_source::decodeTileSheet(s.source.at(fief_source::tileSourceName), fief_source::tileSourceName);
    sheet.pixels = s.world.tilePixels;
    for (int n = sheet.paletteEntries; n < 256; ++n)
        for (int c = 0; c < 3; ++c)
            if (s.world.palette[n + 256 * c] != s.savedPalette[n + 256 * c]) sheet.paletteEntries = 256;
    for (int i = 0; i < int(sheet.palette.size()); ++i)
        if (s.world.palette[i] != s.savedPalette[i]) sheet.palette[i] = s.world.palette[i];
    return fief_source::encodeTileSheet(sheet);
}

std::string_view sourceScripts(const MasonState& s) {
    const auto file = s.source.find(fief_source::scriptSourceName);
    if (file == s.source.end()) return {};
    return {reinterpret_cast<const char*>(file->second.data()), file->second.size()};
}

// The text as scripts.txt now is in the source (after a reload), when it was opened.
void reloadScripts(MasonState& s) {
    if (!s.scriptTextOpened) return;
    s.scriptTextOpened = false;
    openScriptText(s);
}

fief_source::Bytes editedItems(const MasonState& s) {
    const std::string text = fief_source::editItems(textOf(s.source.at(fief_source::itemSourceName)), s.world.items);
    return {text.begin(), text.end()};
}

}  // namespace

bool folderHoldsWorld() {
    std::error_code ec;
    for (const char* name : fief_source::sourceFileNames)
        if (fs::exists(here / name, ec)) return true;
    return fief_source::isWorldDirectory(here);
}

std::string_view newWorldNote(NewWorld made) { return made == NewWorld::demo ? madeFromDemo : madeEmpty; }

std::string makeNewWorld(NewWorld made) {
    try {
        fief_source::writeNewSourceFiles(here, newWorldSource(made));
    } catch (const fief_source::FileError& e) {
        return e.what();
    }
    return {};
}

Opening openWorld(MasonState& s, NewWorld made) {
    Opening o;
    try {
        s.source = sourceOfFolder(made, o.note);
    } catch (const fief_source::FileError& e) {
        o.errors.push_back(e.what());
        return o;
    }
    std::vector<fief_source::Finding> faults;
    fief_source::WorldModel world = fief_source::parseSource(s.source, nullptr, faults);
    for (const fief_source::Finding& f : faults)
        if (!inScripts(f)) o.errors.push_back(fief_source::formatFinding(f));
    if (!o.errors.empty()) return o;
    s.scriptsAssemble = faults.empty();
    s.checkErrors = 0;
    for (const fief_source::Finding& f : findingsOf(s.source)) {
        o.findings.push_back(fief_source::formatFinding(f));
        s.checkErrors += f.error;
    }
    if (!o.note.empty()) {
        try {
            fief_source::writeNewSourceFiles(here, s.source);
        } catch (const fief_source::FileError& e) {
            o.errors.push_back(e.what());
            return o;
        }
    }
    s.sourceOnDisk = sourceIdentities(s.source);
    setWorld(s, std::move(world));
    keepAsSaved(s);
    setUpPens(s);
    return o;
}

std::string reloadWorld(MasonState& s) {
    MasonState fresh;
    const Opening o = openWorld(fresh);
    if (!o.errors.empty()) return notReloaded + o.errors.front();
    s.source = std::move(fresh.source);
    setWorld(s, std::move(fresh.world));
    s.checkErrors = fresh.checkErrors;
    s.scriptsAssemble = fresh.scriptsAssemble;
    s.sourceOnDisk = std::move(fresh.sourceOnDisk);
    keepAsSaved(s);
    s.undo.clear();
    reloadScripts(s);
    return o.findings.empty() ? reloaded : reloaded + std::string(", ") + errorsListed(s.checkErrors);
}

EditedSource editedSource(const MasonState& s) {
    EditedSource out{s.source, {}, {}, {}};
    const std::string before = textOf(s.source.at(fief_source::mapSourceName));
    // The grid as map.txt writes it, with the cells the editor changed: cells
    // that raw.txt sets keep the grid's own value where they were not edited.
    MapWords target{};
    std::vector<fief_source::Finding> faults;  // none: the text was read at the opening
    fief_source::FileErrors errors(fief_source::mapSourceName, faults);
    fief_source::parseMap(before, target, nullptr, errors);
    // the ring too, which only the findings list's mending changes
    for (int x = -1; x <= columns; ++x)
        for (int y = -1; y <= rows; ++y)
            if (const Cell c = fief_source::cellAt(s.world.map, x, y); c != fief_source::cellAt(s.savedMap, x, y))
                fief_source::setCell(target, x, y, c);
    std::vector<fief_source::PlacedCell> unlisted;
    const std::string after = fief_source::editMap(before, target, unlisted);
    if (!unlisted.empty()) {
        out.refusal = legendFull;
        return out;
    }
    out.files[fief_source::mapSourceName].assign(after.begin(), after.end());
    if (s.world.tilePixels != s.savedPixels || s.world.palette != s.savedPalette)
        out.files[fief_source::tileSourceName] = editedTileSheet(s);
    if (s.world.items != s.savedItems) out.files[fief_source::itemSourceName] = editedItems(s);
    if (scriptsEdited(s)) {
        const std::string_view scripts = scriptsText(s);
        out.files[fief_source::scriptSourceName].assign(scripts.begin(), scripts.end());
    }
    std::vector<fief_source::Finding> read;
    out.world = fief_source::parseSource(out.files, nullptr, read);
    for (fief_source::Finding& f : read)
        if (inScripts(f))
            out.scriptFaults.push_back(std::move(f));
        else if (out.refusal.empty())
            out.refusal = f.place + ": " + f.message;
    if (!out.refusal.empty()) return out;
    if (out.world.map != s.world.map)
        out.refusal = rawCellEdited;
    else if (out.world.tilePixels != s.world.tilePixels || out.world.palette != s.world.palette ||
             out.world.items != s.world.items)
        out.refusal = rawValueEdited;
    return out;
}

std::vector<fief_source::Finding> findingsOf(const fief_source::SourceFiles& files) {
    std::vector<fief_source::Finding> findings = fief_source::checkSource(files).findings;
    std::stable_partition(findings.begin(), findings.end(), [](const auto& f) { return f.error; });
    return findings;
}

int checkErrorsOf(const EditedSource& edited) {
    const std::vector<fief_source::Finding> findings = findingsOf(edited.files);
    return int(std::count_if(findings.begin(), findings.end(), [](const auto& f) { return f.error; }));
}

std::string errorsListed(int errors) {
    return std::to_string(errors) + (errors == 1 ? " error, L lists it" : " errors, L lists them");
}

std::string changedQuestion(const std::vector<std::string>& names) {
    std::string list;
    for (size_t i = 0; i < names.size(); ++i) list += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return names.size() == 1
               ? list + " changed on disk since it was opened: R reload it, O overwrite it, Esc cancel"
               : list + " changed on disk since they were opened: R reload them, O overwrite them, Esc cancel";
}

// The source on disk afterwards is the editor's, whole: a file someone else
// changed is written too when the author says overwrite, so that the world
// files are built from exactly the source beside them.
Saving saveWorld(MasonState& s, bool overwrite) {
    EditedSource edited = editedSource(s);
    if (!edited.refusal.empty()) return {false, notSaved + edited.refusal, {}};
    const std::vector<std::string> changed = changedOnDisk(s.sourceOnDisk);
    if (!changed.empty() && !overwrite) return {false, changedQuestion(changed), changed};
    const int errors = checkErrorsOf(edited);
    std::vector<platform::FileContents> files;
    for (const auto& [name, bytes] : edited.files)
        if (s.source.at(name) != bytes || std::find(changed.begin(), changed.end(), name) != changed.end())
            files.push_back({name, bytes});
    fief_source::WorldFiles built;
    if (errors == 0) {
        built = fief_source::encodeWorld(edited.world);
        for (const auto& [name, bytes] : fief_source::namedWorldFiles(built)) files.push_back({name, *bytes});
    }
    try {
        platform::writeWholeFiles(files);
    } catch (const platform::WriteError& e) {
        return {false, std::string(notSaved) + e.file + ": " + e.reason, {}};
    }
    s.source = std::move(edited.files);
    s.sourceOnDisk = sourceIdentities(s.source);
    s.world.scripts = edited.world.scripts;  // as the script editor left them
    s.scriptsAssemble = edited.scriptFaults.empty();
    s.checkErrors = errors;
    keepAsSaved(s);
    return {true, errors ? savedSourceOnly + errorsListed(errors) : savedAll, {}};
}

bool unchanged(const MasonState& s) {
    return s.world.map == s.savedMap && s.world.tilePixels == s.savedPixels && s.world.palette == s.savedPalette &&
           s.world.items == s.savedItems && !scriptsEdited(s);
}

bool openScriptText(MasonState& s) {
    if (s.scriptTextOpened) return true;
    const std::string_view text = sourceScripts(s);
    if (!s.scriptText.open(text)) {
        char why[96];
        std::snprintf(why, sizeof why, "scripts.txt is %zu bytes: the script editor holds %zu", text.size(),
                      s.scriptText.capacity());
        s.message.assign(why);
        return false;
    }
    s.scriptTextOpened = true;
    return true;
}

bool scriptsEdited(const MasonState& s) { return s.scriptTextOpened && s.scriptText.text() != sourceScripts(s); }

std::string_view scriptsText(const MasonState& s) {
    return s.scriptTextOpened ? s.scriptText.text() : sourceScripts(s);
}

}  // namespace mason
