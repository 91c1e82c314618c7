// Checks run on the world as fief reads it, so that a world directory and the
// source it was built from give the same findings, only placed differently.
#include "fief/source/world_check.h"

#include <algorithm>
#include <bitset>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "fief/fief_state.h"
#include "fief/source/map_source.h"
#include "fief/source/source_text.h"
#include "fief/world.h"
#include "fief/world_format.h"

namespace fief_source {

namespace {

// Only map() uses this limit, and only for a world without a source map: there it tells whether
// dump could give each distinct cell a legend character of its own.
constexpr int legendCapacity = 94;
constexpr int playerX = fief::playerStartX, playerY = fief::playerStartY;
// The colour the game draws its frames and text with.
constexpr int gameColour = 223;

// Coordinates in findings are playfield coordinates, so a cell of the ring shows as -1, or as 32
// across or 20 down.
std::string cellName(int x, int y) { return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
bool inRange(int v, int low, int high) { return v >= low && v <= high; }
// The ring is the border one cell wide around the playfield. Script operands are unsigned bytes,
// so setCell can reach only its far sides, x = 32 or y = 20; map() also visits the sides at -1.
bool onRing(int x, int y) { return x == -1 || y == -1 || x == fief::playfieldColumns || y == fief::playfieldRows; }

// One pass over one world. images() decides which tables may be judged, registerActors() numbers
// the actors for script(), and map() and script() both look for a way out that run() asks about at
// the end. Each check appends to findings_, and the place of a finding is a source line when a
// source map is given, else the name of a world file.
class Checker {
public:
    Checker(const WorldModel& w, const SourceMap* where) : w_(w), where_(where) {}

    // The order matters: loads_ must be settled before the table checks, entryScript_ filled
    // before a script is judged, and exitFound_ read only after the map and all scripts are done.
    // Call it once per Checker, since it gives its findings away.
    std::vector<Finding> run() {
        images();  // a file that fails to load has no table to judge
        if (loads_[paletteFile]) palette();
        if (where_) sheetPalette(where_->paletteEntries);
        if (loads_[tileFile]) tiles();
        if (loads_[itemFile]) items();
        // Runs even when the map file fails to load, because script() takes the number of actors
        // from entryScript_, which needs at least the player's entry.
        registerActors();
        if (loads_[mapFile]) map();
        for (int m = 0; m < fief::scriptCount; ++m) script(m);
        scriptFile();
        // Without a loadable map a missing exit proves nothing, so the warning is held back; the
        // failed load is already an error.
        if (loads_[mapFile] && !exitFound_)
            warn(where_ ? mapSourceName : imageFileNames[mapFile], "",
                 "the world has no exit: no portal with argA above 100 on the playfield and no script operation "
                 "that ends the world (placePlayer to column 32, or 30 in a dialogue box, or a cell made an "
                 "exit portal), so it ends only in game over or Escape");
        if (where_)
            for (const Place& p : where_->rawParts)
                warn(at(p), "", "a raw part (the readable files cannot hold it; dump writes these)");
        // findings_ is a member, so a plain return would copy the vector; the move leaves the
        // Checker spent.
        return std::move(findings_);
    }

private:
    // `cell` is set only for findings that can be shown at a map cell; error() and warn() leave it
    // empty.
    void add(bool error, std::string place, std::string subject, std::string message,
             std::optional<CellPoint> cell = std::nullopt) {
        findings_.push_back({error, std::move(place), std::move(subject), std::move(message), cell});
    }
    void error(std::string place, std::string subject, std::string message) {
        add(true, std::move(place), std::move(subject), std::move(message));
    }
    void warn(std::string place, std::string subject, std::string message) {
        add(false, std::move(place), std::move(subject), std::move(message));
    }
    // A finding about cell (x, y) itself.
    void atCell(bool isError, int x, int y, std::string message) {
        add(isError, cellPlace(x, y), cellName(x, y), std::move(message), CellPoint{x, y});
    }

    static std::string at(const Place& p) { return p.line > 0 ? p.file + ":" + std::to_string(p.line) : p.file; }
    // The index in plane 0 also serves as the cell's index in the source map, whose arrays hold
    // one entry per cell and not one per plane.
    std::string cellPlace(int x, int y) const {
        return where_ ? at(where_->cells[mapIndex(0, x, y)]) : imageFileNames[mapFile];
    }
    std::string itemPlace(int n) const {
        if (where_ && where_->items[n].line) return at(where_->items[n]);
        return where_ ? "items.txt" : imageFileNames[itemFile];
    }
    // `byte` counts from 0, while the position shown in a finding's subject counts from 1. A byte
    // without a recorded line falls back to the line of the script's heading.
    std::string scriptPlace(int m, size_t byte) const {
        if (!where_) return scriptFileName;
        const std::vector<int>& lines = where_->scriptLines[m];
        return "scripts.txt:" + std::to_string(byte < lines.size() ? lines[byte] : where_->scriptStart[m]);
    }
    // In a source the raw parts are reported line by line from raw.txt.
    bool rawReported() const { return where_ != nullptr; }

    void images() {
        for (int f = 0; f < 4; ++f) {
            const ImageRaw& raw = w_.images[f];
            const std::string place = where_ ? "raw.txt" : imageFileNames[f];
            const std::string name = imageFileNames[f];
            const size_t table = tableBytes[f];
            if (raw.wholeFile) {
                error(place, name, "the file is shorter than a memory-image header: loading it fails");
                loads_[f] = false;
                continue;
            }
            // A field absent from the model has its ordinary value: the length is the table's
            // size, the body is the table and whatever trails it. For a table of 1000 bytes, a
            // length of 1200 fails the first test below; 1000 with only 900 bytes present fails
            // the second; 800 with 900 present loads and gives only a warning.
            const size_t length = raw.length.value_or(uint16_t(table));
            const size_t body = raw.bodyCut.value_or(table + raw.trailing.size());
            if (length > table) {
                error(place, name,
                      "the length field says " + std::to_string(length) + " bytes; the table holds " +
                          std::to_string(table) + ": loading it fails");
                loads_[f] = false;
            } else if (length > body) {
                error(place, name,
                      "the file ends " + std::to_string(body) + " bytes after its header, before the " +
                          std::to_string(length) + " bytes its length field gives: loading it fails");
                loads_[f] = false;
            } else if (length < table)
                warn(place, name,
                     "the length field fills only " + std::to_string(length) + " of the table's " +
                         std::to_string(table) + " bytes; the rest stays 0");
            // run() lists the raw parts of a source from its source map, so reporting the header
            // and trailing bytes here too would name them twice.
            if (rawReported()) continue;
            if (raw.mark != imageMark || raw.segment != defaultSegment || raw.offset != defaultOffset)
                warn(place, name, "the header's mark, segment or offset is not the one build writes (raw part)");
            if (!raw.trailing.empty())
                warn(place, name, std::to_string(raw.trailing.size()) + " bytes after the table (raw part)");
        }
    }

    void palette() {
        // The components lie in three runs of 256, all reds, then greens, then blues: i = 300 is
        // colour 300 % 256 = 44, and 300 / 256 = 1 picks "G".
        for (int i = 0; i < paletteWords; ++i)
            if (!inRange(w_.palette[i], 0, 63))
                error(where_ ? "raw.txt" : imageFileNames[paletteFile],
                      "colour " + std::to_string(i % 256) + ", " + "RGB"[i / 256],
                      "the component " + std::to_string(w_.palette[i]) + " lies outside 0 … 63");
    }

    // A colour map an image editor cut short leaves the world's last colours
    // black, among them those the game draws with itself.
    void sheetPalette(int entries) {
        if (entries >= 256) return;
        std::string lost;
        // Entries count from 0, so a map of 223 entries ends at colour 222 and loses this one,
        // while 224 entries still hold it.
        if (entries <= gameColour)
            lost = "colour " + std::to_string(gameColour) +
                   " (the frames and text of the pause screen and the dialogue box)";
        std::string ranges;
        // A cycling group counts as lost as soon as its last colour is past the map's end, even if
        // its first ones survive. The last group reaches 255 or beyond, so with fewer than 256
        // entries `ranges` is never empty and the sentence below always has something to name.
        for (int first = fief::firstCycled; first < 256; first += fief::cycleGroup)
            if (first + fief::cycleGroup > entries)
                ranges += (ranges.empty() ? "" : ", ") + std::to_string(first) + "–" +
                          std::to_string(first + fief::cycleGroup - 1);
        lost += (lost.empty() ? "" : " and ") + std::string("the cycling colours ") + ranges +
                " (moving water and lava, the pause screen's bars)";
        warn(tileSourceName, "",
             "the colour map holds " + std::to_string(entries) + " entries, not 256: colours " +
                 std::to_string(entries) + " … 255 are black in the world, among them " + lost +
                 "; an image editor dropped the entries no pixel used (see Editing the tile sheet in "
                 "docs/making-worlds.md)");
    }

    void tiles() {
        for (int n = 0; n < fief::tileCount; ++n)
            if (w_.tileHeader[n][0] != tileWidthBits || w_.tileHeader[n][1] != tileHeight)
                error(where_ ? "raw.txt" : imageFileNames[tileFile], "tile " + std::to_string(n),
                      "the image header gives " + std::to_string(w_.tileHeader[n][0]) + " bits by " +
                          std::to_string(w_.tileHeader[n][1]) + " rows, not 80 by 10");
    }

    void items() {
        for (int n = 0; n < 256; ++n)
            if (!inRange(w_.items[n], 0, 255))
                error(itemPlace(n), "item " + std::to_string(n),
                      "tile " + std::to_string(w_.items[n]) + " lies outside 0 … 255");
    }

    // fief's own registration, on the world as loaded, so that actor numbers
    // in scripts are judged as the engine will number them.
    void registerActors() {
        // The engine's functions work on a state of their own with a copy of the map, so whatever
        // registration changes there leaves the checked world as it was.
        auto s = std::make_unique<fief::FiefState>();
        s->worldMap = w_.map;
        fief::placePlayerAtStart(*s);
        fief::registerActors(*s);
        // Index n is the actor number a script uses in sendSignal. Entry 0 is the player and gets
        // script 0; the loop includes actorCount, so the vector's size less one is the highest
        // valid number.
        for (int n = 0; n <= s->actorCount; ++n) entryScript_.push_back(n == 0 ? 0 : s->actorScript[n]);
        // The count leaves out the player's start cell, as registration does; up to the limit
        // every actor cell found a place and the search below is not needed.
        if (actorCellsBesidesStart(w_.map) <= fief::maxActorCells) return;
        // Cells that are still actor cells and no entry's own were left out: the tables were full.
        std::set<std::pair<int, int>> registered;
        for (int n = 0; n <= s->actorCount; ++n) registered.insert({s->actorX[n], s->actorY[n]});
        for (int x = 0; x < fief::playfieldColumns; ++x)
            for (int y = 0; y < fief::playfieldRows; ++y)
                if (s->worldMap[mapIndex(fief::kindPlane, x, y)] == fief::actor && !registered.count({x, y}))
                    atCell(true, x, y,
                           "an actor cell beyond the " + std::to_string(fief::maxActorCells) +
                               " besides the player that fief's actor tables hold: it is never registered");
    }

    void map() {
        std::set<Cell> distinct;
        // Starts at -1 and ends on the far ring, so that ring cells are judged too, and goes row
        // by row, which makes the first ring cell of a legend character the topmost one.
        for (int y = -1; y <= fief::playfieldRows; ++y)
            for (int x = -1; x <= fief::playfieldColumns; ++x) {
                const Cell c = cellAt(w_.map, x, y);
                distinct.insert(c);
                cell(x, y, c);
            }
        countRingFaults();
        // cell() keeps silent about an empty script on this cell, since the actor never runs; this
        // warning covers it instead.
        if (actorUnderStart(w_.map))
            atCell(false, playerX, playerY,
                   "an actor cell under the player's start is never registered; it comes back as a plain "
                   "actor-kind cell when the player moves away");
        if (!where_ && distinct.size() > size_t(legendCapacity))
            warn(imageFileNames[mapFile], "",
                 std::to_string(distinct.size()) +
                     " distinct cells, more than a legend's 94 characters: "
                     "dump writes the rest as raw cells");
    }

    // The place of a fault of the cell's values: in a source whose grid drew
    // the cell with a legend character, the legend line, once for all its cells.
    struct ValuePlace {
        std::string place, subject;
        int legendLine = 0;
    };
    // A legendLine of 0 in the result means that the cell has no legend line, being a raw cell or
    // part of a world directory. Callers use a line above 0 as the key for reporting a fault once.
    ValuePlace valuePlace(int x, int y) const {
        if (where_) {
            const int i = mapIndex(0, x, y);
            if (const Place& legend = where_->legends[i]; legend.line > 0)
                return {at(legend), "legend " + shown(std::string_view(&where_->legendChars[i], 1)), legend.line};
        }
        return {cellPlace(x, y), cellName(x, y)};
    }
    // The cell a fault of (x, y)'s values is shown at: for a legend line's,
    // the first playfield cell drawn with it, row by row.
    CellPoint valueCell(int x, int y, int legendLine) const {
        // A character drawn only on the ring is not found by this search, and its fault is shown
        // at the ring cell (x, y) itself.
        if (legendLine)
            for (int row = 0; row < fief::playfieldRows; ++row)
                for (int column = 0; column < fief::playfieldColumns; ++column)
                    if (where_->legends[mapIndex(0, column, row)].line == legendLine) return {column, row};
        return {x, y};
    }

    // A cell holds its kind, tile, argA and argB in that order. What argA and argB mean depends on
    // the kind, so each case judges only the arguments that its kind uses.
    void cell(int x, int y, const Cell& c) {
        const int kind = c[0], argA = c[2], argB = c[3];
        if (onRing(x, y) && kind != fief::wall) ringFault(x, y, kind);
        const ValuePlace at = valuePlace(x, y);
        // The key is the legend line with the message: a character of tile 300 drawn in 40 cells
        // gives one finding, but a bad argB on the same line has another message and gives a
        // second. Cells without a legend line are each reported.
        auto fault = [&](bool isError, const std::string& message) {
            if (!at.legendLine || legendFaults_.insert({at.legendLine, message}).second)
                add(isError, at.place, at.subject, message, valueCell(x, y, at.legendLine));
        };
        auto tileArgument = [&](int tile) {
            if (!inRange(tile, 0, 255)) fault(true, "argB names tile " + std::to_string(tile) + ", outside 0 … 255");
        };
        if (!inRange(c[1], 0, 255)) fault(true, "tile " + std::to_string(c[1]) + " lies outside 0 … 255");
        switch (kind) {
            case fief::transform:
            case fief::breakable:
            case fief::pushable: tileArgument(argB); break;
            case fief::pickup:
            case fief::lock:
                if (!inRange(argA, 0, 255)) fault(true, "item " + std::to_string(argA) + " lies outside 0 … 255");
                tileArgument(argB);
                break;
            case fief::actor:
                // Registration covers the playfield only, so an actor on the ring has no script to
                // judge; ringFault() has already reported its kind.
                if (onRing(x, y)) break;
                if (!inRange(argA, 0, 255)) {
                    fault(true, "script " + std::to_string(argA) + " lies outside 0 … 255");
                } else if (actorScriptEmpty(w_, c) && !(x == playerX && y == playerY)) {
                    fault(false, "the actor's script " + std::to_string(argA) + " is empty");
                }
                tileArgument(argB);
                break;
            case fief::portal:
                // An argA above 100 marks an exit instead of a destination column, and such a
                // portal counts as a way out only where the player can stand, not on the ring.
                if (!onRing(x, y) && argA > fief::exitPortal) exitFound_ = true;
                if (portalLeadsOff(c))
                    fault(false, "the portal's destination (" + std::to_string(argA) + ", " + std::to_string(argB) +
                                     ") lies outside the map's playfield, so it never carries the player");
                break;
            default: break;
        }
    }

    // A ring cell that is not a wall, once for each legend character that puts
    // one there: at its first such cell, with the count of the others.
    void ringFault(int x, int y, int kind) {
        const std::string_view kindName = fief::nameOfKind(kind);
        const std::string what =
            "a ring cell of kind " + (kindName.empty() ? std::to_string(kind) : std::string(kindName)) + ", not wall";
        const std::string why =
            ": projectiles cross anything below kind 7, and a mover drawn on the ring ends the game with an error";
        const ValuePlace legend = valuePlace(x, y);
        if (legend.legendLine) {
            // findings_.size() is read before atCell() appends, so it is the index the new finding
            // will get. Later cells of the same character only raise `more` and return.
            auto [seen, first] = ringFaults_.insert({legend.legendLine, {findings_.size(), 0, legend.subject}});
            if (!first) {
                ++seen->second.more;
                return;
            }
        }
        atCell(true, x, y, what + why);
    }

    // The totals are known only after the whole map is read, so the messages are completed
    // afterwards. With four faulty cells of one character, `more` is 3 and " (so are 3 more ring
    // cells of …)" goes in before ": projectiles". ringFault() must keep that wording: if it were
    // not found, insert() would throw std::out_of_range.
    void countRingFaults() {
        for (const auto& [line, fault] : ringFaults_) {
            if (fault.more == 0) continue;
            std::string& message = findings_[fault.finding].message;
            message.insert(message.find(": projectiles"), " (so are " + std::to_string(fault.more) + " more ring cell" +
                                                              (fault.more == 1 ? "" : "s") + " of " + fault.subject +
                                                              ")");
        }
    }

    // Label values the byte scan of fief's label search finds, switched off or on.
    static std::bitset<256> labelsOf(const Bytes& s) {
        // Goes byte by byte and not by operation, so a mark value that is really an operand counts
        // as well. A mark in the last byte has no value after it and is skipped; writing the bound
        // as v + 1 also keeps an empty script from wrapping below zero.
        std::bitset<256> labels;
        for (size_t v = 0; v + 1 < s.size(); ++v)
            if (s[v] == fief::labelMark || s[v] == fief::disabledMark) labels.set(s[v + 1]);
        return labels;
    }

    // Walks the script from its first byte, stepping over each operation with its operands. Every
    // operation present is judged, whether or not an actor ever reaches it, and that holds for the
    // ways out it finds too.
    void script(int m) {
        const Bytes& s = w_.scripts[m];
        if (s.empty()) return;
        const std::bitset<256> labels = labelsOf(s);
        const int actorCount = int(entryScript_.size()) - 1;
        auto subject = [&](size_t p) { return "script " + std::to_string(m) + ", position " + std::to_string(p + 1); };
        // The place is the line of the first byte past the limit, which exists because the size is
        // greater; the subject names the last position an actor can reach.
        if (s.size() > size_t(fief::lastGrowingPc))
            warn(scriptPlace(m, fief::lastGrowingPc), subject(fief::lastGrowingPc - 1),
                 "the script is longer than " + std::to_string(fief::lastGrowingPc) +
                     " bytes; an actor's position stops at that byte");
        size_t p = 0;
        while (p < s.size()) {
            const int code = s[p];
            const fief::ScriptOpInfo& op = fief::scriptOps[code];
            // Made only for a finding: most operations have none.
            auto place = [&] { return scriptPlace(m, p); };
            auto name = [&] { return subject(p); };
            // A run of such bytes is reported once, at its start: three in a row give one finding
            // that says 3 bytes, and the walk goes on after them.
            if (op.name.empty()) {
                size_t end = p;
                while (end < s.size() && fief::scriptOps[s[end]].name.empty()) ++end;
                // A lone last byte never runs, whatever it is: the usual padding after a final wait.
                if (!(p + 1 == s.size()))
                    warn(place(), name(),
                         end - p == 1 ? "byte " + std::to_string(code) +
                                            " is not an operation: it does "
                                            "nothing and ends the turn"
                                      : std::to_string(end - p) +
                                            " bytes that are not operations: each "
                                            "does nothing and ends the turn");
                p = end;
                continue;
            }
            // The last operand sits at p + operands and must be inside the script. With 10 bytes,
            // an operation at p = 8 with two operands would need byte 10: that is an error, with
            // 10 - 8 - 1 = 1 byte left. The walk stops there, as no further operation can begin.
            if (p + op.operands >= s.size()) {
                error(place(), name(),
                      std::string(op.name) + " needs " + std::to_string(op.operands) +
                          " operand bytes; the script ends after " + std::to_string(s.size() - p - 1));
                break;
            }
            auto operand = [&](int i) { return int(s[p + i]); };
            // `i` is the operand that holds the signal, which differs between operations. The
            // script signals itself, so its own labels are searched, those switched off included,
            // since a script can carry them disabled for a time.
            auto selfSignal = [&](int i) {
                const int signal = operand(i);
                if (!labels.test(size_t(signal)))
                    warn(place(), name(),
                         std::string(op.name) + " raises signal " + std::to_string(signal) +
                             ", which no label of script " + std::to_string(m) + " carries");
            };
            switch (code) {
                case fief::goToLabel:
                case fief::ifInLine: selfSignal(1); break;
                case fief::ifHasItem: selfSignal(2); break;
                case fief::ifCellFound:
                case fief::ifItemEquals:
                case fief::addToItem: selfSignal(3); break;
                // Column 32 and row 20 are allowed because the ring belongs to the map: (32, 5)
                // passes if the new cell is a wall, (33, 5) is no cell at all. The kind is operand
                // 3 and argA operand 5, two further on, as in vanish and replaceCells.
                case fief::setCell:
                    if (operand(1) > fief::playfieldColumns || operand(2) > fief::playfieldRows)
                        error(place(), name(),
                              "(" + std::to_string(operand(1)) + ", " + std::to_string(operand(2)) +
                                  ") is not a map cell (x 0 … 32, y 0 … 20)");
                    else if (onRing(operand(1), operand(2)) && operand(3) != fief::wall)
                        error(place(), name(), "setCell makes a ring cell something other than a wall");
                    else if (operand(3) == fief::portal && operand(5) > fief::exitPortal)
                        exitFound_ = true;
                    break;
                case fief::moveTo:
                    if (operand(1) > fief::playfieldColumns || operand(2) > fief::playfieldRows)
                        error(place(), name(),
                              "(" + std::to_string(operand(1)) + ", " + std::to_string(operand(2)) +
                                  ") is not a map cell (x 0 … 32, y 0 … 20)");
                    break;
                case fief::vanish:
                    if (operand(1) == fief::portal && operand(3) > fief::exitPortal) exitFound_ = true;
                    break;
                case fief::replaceCells:
                    if (operand(3) == fief::portal && operand(5) > fief::exitPortal) exitFound_ = true;
                    break;
                case fief::placePlayer:
                    // Inside a dialogue box column 30 already ends the world; whether the
                    // operation runs in one is not known here, so either counts.
                    if (operand(1) >= fief::boxExitColumn) exitFound_ = true;
                    // From column 32 on the operation ends the world and the row no longer
                    // matters. So (32, 25) is only an exit, while (31, 20) counts as a possible
                    // exit from a dialogue box and is also an error for its row.
                    if (operand(1) < fief::turnExitColumn && operand(2) >= fief::playfieldRows)
                        error(place(), name(),
                              "row " + std::to_string(operand(2)) +
                                  " is not on the playfield (0 … 19): the player would be drawn off the screen");
                    break;
                case fief::launchShot:
                    if (operand(1) > 4 && operand(1) != 6)
                        error(place(), name(), "direction " + std::to_string(operand(1)) + " is none of 0 … 4 and 6");
                    break;
                // Actor numbers are those registerActors() got from the engine, so moving or
                // adding an actor on the map can change which script a signal is checked against.
                // Actor 0 is accepted without a look at labels.
                case fief::sendSignal: {
                    const int b = operand(1), signal = operand(2);
                    if (b > actorCount) {
                        error(place(), name(),
                              "actor " + std::to_string(b) + " does not exist: the map registers " +
                                  std::to_string(actorCount) + " (the player's own cell included)");
                    } else if (b > 0) {
                        const int target = entryScript_[b];
                        // The script number comes straight from the map and may be out of range,
                        // which cell() reports; testing the range first keeps the index into the
                        // scripts valid.
                        if (target < 0 || target > 255 || !labelsOf(w_.scripts[target]).test(size_t(signal)))
                            warn(place(), name(),
                                 "actor " + std::to_string(b) + " runs script " + std::to_string(target) +
                                     ", which carries no label " + std::to_string(signal));
                    }
                    break;
                }
                default: break;
            }
            if (op.operands == 0 && p + 1 == s.size())
                warn(place(), name(), std::string(op.name) + " is the script's last byte, which fief never executes");
            p += 1 + op.operands;
        }
    }

    // Concerns only a world directory; for a source, run() reports these parts from the source
    // map.
    void scriptFile() {
        if (rawReported()) return;
        for (int m = 0; m < fief::scriptCount; ++m)
            if (w_.scriptLength[m])
                warn(scriptFileName, "script " + std::to_string(m),
                     "the length field " + std::to_string(*w_.scriptLength[m]) +
                         " reads as negative: the script is empty (raw part)");
        if (!w_.scriptTrailing.empty())
            warn(scriptFileName, "",
                 std::to_string(w_.scriptTrailing.size()) +
                     " bytes after the 256th script, which fief never reads (raw part)");
        if (w_.scriptFileSize)
            warn(scriptFileName, "", "the file ends inside its scripts; the missing bytes read as 0 (raw part)");
    }

    // The world and the source map are borrowed, not copied, and must outlive the Checker.
    const WorldModel& w_;
    // Null for a world directory. Being set also means that raw parts are reported by line and the
    // sheet's colour map is judged.
    const SourceMap* where_;
    // Only appended to until run() returns, because RingFault keeps indexes into it.
    std::vector<Finding> findings_;
    struct RingFault {
        size_t finding;  // the first cell's, in findings_
        int more;
        std::string subject;  // the legend character's
    };
    // Cleared by images() for a file that the game could not load, so that its table is not
    // judged.
    std::array<bool, 4> loads_ = {true, true, true, true};  // by ImageFile
    std::map<int, RingFault> ringFaults_;                   // by legend line
    std::set<std::pair<int, std::string>> legendFaults_;    // (legend line, message), each reported once
    std::vector<int> entryScript_;                          // script of each registered entry; 0 for the player's
    bool exitFound_ = false;  // a way out of the world: an exit portal, or an operation that ends it
};

}  // namespace

std::vector<Finding> checkWorld(const WorldModel& world, const SourceMap* where) { return Checker(world, where).run(); }

// Counts the playfield only. The start cell is left out because an actor there is never registered
// and takes no room in the actor tables.
int actorCellsBesidesStart(const std::array<int16_t, fief::mapWords>& map) {
    int count = 0;
    for (int x = 0; x < fief::playfieldColumns; ++x)
        for (int y = 0; y < fief::playfieldRows; ++y)
            if (map[mapIndex(fief::kindPlane, x, y)] == fief::actor && (x != playerX || y != playerY)) ++count;
    return count;
}

bool actorUnderStart(const std::array<int16_t, fief::mapWords>& map) {
    return map[mapIndex(fief::kindPlane, playerX, playerY)] == fief::actor;
}

// Destinations are columns 0 to 31 and rows 0 to 19: (40, 5) and (10, 20) lead off, while an argA
// of 101 is an exit and is not judged as a destination.
bool portalLeadsOff(const Cell& c) {
    return c[0] == fief::portal && c[2] < fief::exitPortal &&
           !(inRange(c[2], 0, fief::playfieldColumns - 1) && inRange(c[3], 0, fief::playfieldRows - 1));
}

// Script 0 never counts as empty here, and a number outside 1 to 255 gives false before the
// scripts are indexed; cell() reports numbers outside 0 to 255 on its own.
bool actorScriptEmpty(const WorldModel& world, const Cell& c) {
    return c[0] == fief::actor && inRange(c[2], 1, fief::scriptCount - 1) && world.scripts[size_t(c[2])].empty();
}

// Parses the source, then checks the built world and merges both sets of findings. The world is
// returned even when there are errors, so a caller has to look at the findings before using it.
SourceCheck checkSource(const SourceFiles& files) {
    SourceCheck result;
    SourceMap where;
    result.world = parseSource(files, &where, result.findings);
    // Holds its own copies of the file names, because result.findings grows and is sorted later.
    std::set<std::string, std::less<>> faulty;
    for (const Finding& f : result.findings) faulty.insert(std::string(fileOf(f)));
    // Actor numbers and exits depend on the map, so after a fault in its source the world checks
    // are not run at all.
    if (faulty.count(mapSourceName)) return result;
    // A file with findings from parsing may have been read only in part; what the checks say about
    // it could merely follow from that and is dropped until those are dealt with.
    for (Finding& f : checkWorld(result.world, &where))
        if (!faulty.count(fileOf(f))) result.findings.push_back(std::move(f));
    // In the order of the files and their lines, as an author goes through them.
    auto order = [](const Finding& f) {
        const size_t colon = f.place.find(':');
        const std::string file = f.place.substr(0, colon);
        const auto rank = std::find(sourceFileNames.begin(), sourceFileNames.end(), file) - sourceFileNames.begin();
        return std::pair(rank, colon == std::string::npos ? 0 : std::stoi(f.place.substr(colon + 1)));
    };
    // Stable, so findings of the same line keep their order, those from parsing ahead of those
    // from the checks.
    std::stable_sort(result.findings.begin(), result.findings.end(),
                     [&](const Finding& a, const Finding& b) { return order(a) < order(b); });
    return result;
}

}  // namespace fief_source
