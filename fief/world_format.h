// The world format: the five files, the map's layout, the cell kinds and the
// actor script byte code, with the rules the engine applies to them. The engine
// and the world tools both read them from here, so they cannot drift apart.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/machine.h"

namespace fief {

// --- the five files, in the order the engine loads them. Each name is kept
// whole, as the tools and the page need it, rather than joined from the base
// WORLD and its extension where it is used.

inline constexpr char paletteFileName[] = "WORLD.PAL";  // memory image: 768 words, entry n channel c at n + 256 · c
inline constexpr char tileFileName[] = "WORLD.TIL";     // memory image: 256 tile blocks of 10 × 10
inline constexpr char itemFileName[] = "WORLD.INV";     // memory image: 256 words, the tile shown for each item
inline constexpr char scriptFileName[] = "WORLD.SCR";   // 256 scripts, each a 16-bit length and its bytes
inline constexpr char mapFileName[] = "WORLD.000";      // memory image: the four planes of the map
inline constexpr std::array<std::string_view, 5> worldFileNames = {paletteFileName, tileFileName, itemFileName,
                                                                   scriptFileName, mapFileName};

// The first byte of a memory-image file, the machine's; a 7-byte header in
// all (mark, segment, offset, length) comes before the table.
inline constexpr uint8_t memoryImageMark = platform::memoryImageMark;
inline constexpr int memoryImageHeaderBytes = int(platform::memoryImageHeaderSize);

// --- the tables

inline constexpr int paletteWords = 768;
inline constexpr int tileCount = 256;
inline constexpr int cellPixels = 10;                                           // a tile is 10 × 10 pixels
inline constexpr int pixelsPerTile = cellPixels * cellPixels;                   // 100
inline constexpr int tileWords = platform::blockWords(cellPixels, cellPixels);  // 52 words, 104 bytes
inline constexpr int itemWords = 256;
inline constexpr int scriptCount = 256;
inline constexpr int maxScriptLength = 32767;  // a longer length field reads as negative: an empty script

// The last 32 palette entries, 224 … 255, rotate in four groups of eight, one
// place every frame; entries below them are never cycled, so a colour meant to
// stay put (the editors' own, a picture's nearest match) comes from 0 … 223.
inline constexpr int firstCycled = 224;
inline constexpr int cycleGroup = 8;
inline constexpr int cycledColours = 256 - firstCycled;  // 32

// --- the map: columns −1 … 32 and rows −1 … 20. The playfield is 0 … 31 by
// 0 … 19; the ring around it is stored but never drawn.

inline constexpr int mapColumns = 34, mapRows = 22;
inline constexpr int planeWords = mapColumns * mapRows;  // 748
inline constexpr int mapWords = 4 * planeWords;          // 2992
inline constexpr int playfieldColumns = 32, playfieldRows = 20;

// The four planes of the map, and the four values a mover carries.
enum Plane : int { kindPlane = 0, tilePlane = 1, argAPlane = 2, argBPlane = 3 };

// One map cell's values, a word from each plane: what a mover carries and
// what a world source's legend names.
using CellValues = std::array<int16_t, 4>;  // kind, tile, argA, argB

inline constexpr bool insideMap(int x, int y) { return x >= -1 && x <= 32 && y >= -1 && y <= 20; }
inline constexpr bool onPlayfield(int x, int y) {
    return x >= 0 && x < playfieldColumns && y >= 0 && y < playfieldRows;
}

// The word of plane p at map cell (x, y), for a cell inside the map.
inline constexpr int mapIndex(int plane, int x, int y) { return (x + 1) + mapColumns * (y + 1) + planeWords * plane; }

// --- the cell kinds: what a cell does to the movers (plane 0 of the map)

enum CellKind : int16_t {
    floor = 0,
    slide = 1,
    conveyor = 2,
    transform = 3,
    pickup = 4,
    portal = 5,
    barrier = 6,
    breakable = 7,
    pushable = 8,
    lock = 9,
    wall = 10,
    actor = 11,  // a registered actor, the player or a live projectile
};

struct KindName {
    std::string_view name;
    CellKind kind;
};

// The names world sources give the kinds.
inline constexpr std::array<KindName, 12> kindNames = {{
    {"floor", floor},
    {"slide", slide},
    {"conveyor", conveyor},
    {"transform", transform},
    {"pickup", pickup},
    {"portal", portal},
    {"barrier", barrier},
    {"breakable", breakable},
    {"pushable", pushable},
    {"lock", lock},
    {"wall", wall},
    {"actor", actor},
}};

inline constexpr std::optional<int> kindByName(std::string_view name) {
    for (const KindName& k : kindNames)
        if (k.name == name) return k.kind;
    return std::nullopt;
}

inline constexpr std::string_view nameOfKind(int kind) {
    for (const KindName& k : kindNames)
        if (k.kind == kind) return k.name;
    return {};
}

// A portal's argA: below this, the column of its destination; above, the
// world's exit; equal, a portal that does nothing.
inline constexpr int exitPortal = 100;

// --- the movers

// The player starts on (1, 1) carrying its own values (kind 11, tile 16, 0, 0)
// into the map, before the actors are registered, so the player's cell is
// registered like any actor cell.
inline constexpr int playerStartX = 1, playerStartY = 1;
inline constexpr int16_t playerTile = 16;

// Actor entries: 0 is the player, 1 … 20 the actor cells of the playfield
// registered column by column; cells beyond the twentieth stay unregistered.
inline constexpr int actorEntries = 21;
inline constexpr int lastActorEntry = actorEntries - 1;   // 20
inline constexpr int maxActorCells = lastActorEntry - 1;  // 19 besides the player's own cell

// --- the actor script byte code

// An actor's position in its script stops growing here: later bytes are never read.
inline constexpr int16_t lastGrowingPc = 10000;

enum ScriptOp : uint8_t {
    stepToward = 1,
    vanish = 2,
    setCell = 3,
    disableLabel = 4,
    ifCellFound = 5,
    stepAway = 6,
    goToLabel = 7,
    waitForSignal = 8,
    ifHasItem = 9,
    moveTo = 10,
    askChoice = 11,
    label = 12,
    replaceCells = 13,
    ifInLine = 15,
    placePlayer = 16,
    ifItemEquals = 17,
    stepRandom = 18,
    switchScript = 19,
    setOwnTile = 20,
    enableLabel = 21,
    addToItem = 22,
    showText = 23,
    setItem = 24,
    sendSignal = 25,
    launchShot = 26,
    stepUp = 27,
    stepDown = 28,
    stepRight = 29,
    stepLeft = 30,
    disabledLabel = 99,
};

inline constexpr uint8_t labelMark = label;             // 12, then the label value
inline constexpr uint8_t disabledMark = disabledLabel;  // 99 ("c"), a switched-off label
inline constexpr int showTextLength = 30;               // bytes of one dialogue line

// placePlayer to this column or beyond ends the world instead of moving the
// player: in an actor's turn, and inside the dialogue box.
inline constexpr int turnExitColumn = playfieldColumns;  // 32
inline constexpr int boxExitColumn = 30;

struct ScriptOpInfo {
    std::string_view name;  // empty: no operation (the code does nothing and ends the turn)
    int operands;
};

// Indexed by the operation code.
inline constexpr std::array<ScriptOpInfo, 256> scriptOps = [] {
    std::array<ScriptOpInfo, 256> t{};
    auto set = [&](ScriptOp op, std::string_view name, int operands) { t[op] = {name, operands}; };
    set(stepToward, "stepToward", 0);
    set(vanish, "vanish", 4);
    set(setCell, "setCell", 6);
    set(disableLabel, "disableLabel", 1);
    set(ifCellFound, "ifCellFound", 3);
    set(stepAway, "stepAway", 0);
    set(goToLabel, "goToLabel", 1);
    set(waitForSignal, "waitForSignal", 0);
    set(ifHasItem, "ifHasItem", 2);
    set(moveTo, "moveTo", 2);
    set(askChoice, "askChoice", 1);
    set(label, "label", 1);
    set(replaceCells, "replaceCells", 6);
    set(ifInLine, "ifInLine", 1);
    set(placePlayer, "placePlayer", 2);
    set(ifItemEquals, "ifItemEquals", 3);
    set(stepRandom, "stepRandom", 0);
    set(switchScript, "switchScript", 1);
    set(setOwnTile, "setOwnTile", 1);
    set(enableLabel, "enableLabel", 1);
    set(addToItem, "addToItem", 3);
    set(showText, "showText", showTextLength);
    set(setItem, "setItem", 2);
    set(sendSignal, "sendSignal", 2);
    set(launchShot, "launchShot", 2);
    set(stepUp, "stepUp", 0);
    set(stepDown, "stepDown", 0);
    set(stepRight, "stepRight", 0);
    set(stepLeft, "stepLeft", 0);
    set(disabledLabel, "disabledLabel", 1);
    return t;
}();

}  // namespace fief
