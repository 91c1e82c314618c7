// fief's tables: the world loaded from its five files, the movers standing in
// it, and the values of the current frame, laid out once and changed in place.
#pragma once

#include <array>
#include <cstdint>

#include "fief/label_index.h"
#include "fief/world_format.h"
#include "platform/machine.h"
#include "platform/text_value.h"

namespace fief {

// Movement carried into the next frame.
enum MoveState : int16_t { none = 0, conveyorX = 1, conveyorY = 2, sliding = 3 };

inline constexpr int shotEntries = 2;  // entries count from 1; room for one live projectile

// One answer of ifCellFound's search of the map.
struct CellSearch {
    int16_t kind, tile;
    bool found;
};
inline constexpr int keptSearches = 8;

inline constexpr int16_t playerShotDamage = 3;
inline constexpr int16_t actorShotTile = 246;
inline constexpr int16_t startHealth = 180, startAmmunition = 40;
inline constexpr int readiedItem = 0, healthItem = 1, ammunitionItem = 2;

struct FiefState {
    // --- the world, from its files (nothing is written back)
    std::array<int16_t, mapWords> worldMap{};
    std::array<int16_t, tileCount * tileWords> tileImages{};  // image n begins at word 52 · n
    std::array<int16_t, paletteWords> worldPalette{};         // entry n, channel c at n + 256 · c
    std::array<int16_t, itemWords> itemTable{};               // tile shown for each item
    std::array<platform::Text, scriptCount> scripts;          // byte code; position 1 is byte 0
    std::array<LabelIndex, scriptCount> labels;               // where each script's labels stand

    // --- counters: 0 the readied item, 1 health, 2 ammunition, 3 … 255 items
    std::array<int16_t, 256> itemCount{};

    // --- movers: actor entries (0 the player) and the projectile table
    std::array<int16_t, actorEntries> actorX{}, actorY{}, actorScript{}, actorPc{}, actorSignal{};
    std::array<CellValues, actorEntries> actorCarried{};
    int16_t actorCount = 0;

    std::array<int16_t, shotEntries> shotX{}, shotY{}, shotDx{}, shotDy{};
    std::array<CellValues, shotEntries> shotCarried{};
    int16_t shotCount = 0;
    int16_t actorShotLimit = 1;  // the projectile table's capacity, so launchShot works

    // --- the frame
    platform::KeyString key;
    int16_t stepDx = 0, stepDy = 0;
    int16_t moveState = none, momentumDx = 0, momentumDy = 0;
    int16_t targetX = 0, targetY = 0, targetKind = 0;
    int16_t exitRequested = 0;
    int16_t palettePhase = 0;  // 0 … 7, moved only by the two cycling operations

    // --- the script machine and the modal screens
    int16_t continueTurn = 0;
    // The searches of the current turn. No operation that lets a turn go on
    // changes the map, so a search repeated within one turn has the same answer.
    std::array<CellSearch, keptSearches> turnSearches{};
    int16_t turnSearchCount = 0;
    int16_t dialogueLine = 0;
    int16_t inventoryColumn = 0, inventoryRow = 0;  // kept from one pause to the next
    int16_t pauseResult = 0;

    // --- diagnostics for world authors: actors and tiles already reported on standard error
    std::array<bool, actorEntries> actorReported{};
    std::array<bool, tileCount> tileReported{};

    // What a map access outside the stored 34 × 22 map sees: a wall. It is
    // reset at every such access, so writes through it are dropped.
    CellValues outsideCell{};
};

}  // namespace fief
