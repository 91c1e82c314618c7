// fief's tables: the world loaded from its five files, the movers standing in
// it, and the values of the current frame, laid out once and changed in place.
#pragma once

#include <array>
#include <cstdint>

#include "platform/machine.h"
#include "platform/text_value.h"

namespace fief {

// What a cell does to the movers (plane 0 of the map).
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

// The four planes of the map, and the four values a mover carries.
enum Plane : int { kindPlane = 0, tilePlane = 1, argAPlane = 2, argBPlane = 3 };
using CellValues = std::array<int16_t, 4>;  // kind, tile, argA, argB

// Movement carried into the next frame.
enum MoveState : int16_t { none = 0, conveyorX = 1, conveyorY = 2, sliding = 3 };

// The map: columns −1 … 32 and rows −1 … 20; the playfield is 0 … 31 by 0 … 19
// and the ring around it is stored but never drawn. Value of plane p at (x, y)
// is word (x + 1) + 34 · (y + 1) + 748 · p.
inline constexpr int mapColumns = 34, mapRows = 22;
inline constexpr int planeWords = mapColumns * mapRows;  // 748
inline constexpr int mapWords = 4 * planeWords;          // 2992
inline constexpr int playfieldColumns = 32, playfieldRows = 20;
inline constexpr int cellPixels = 10;

inline constexpr int tileCount = 256;
inline constexpr int tileWords = platform::blockWords(10, 10);  // 52 words, 104 bytes
inline constexpr int scriptCount = 256;
inline constexpr int actorEntries = 21;  // entry 0 is the player, 1 … 20 the registered actors
inline constexpr int shotEntries = 2;    // entries count from 1; room for one live projectile

inline constexpr int16_t playerTile = 16;
inline constexpr int16_t playerShotDamage = 3;
inline constexpr int16_t actorShotTile = 246;
inline constexpr int16_t startHealth = 180, startAmmunition = 40;
inline constexpr int readiedItem = 0, healthItem = 1, ammunitionItem = 2;

struct FiefState {
    // --- the world, from its files (nothing is written back)
    std::array<int16_t, mapWords> worldMap{};
    std::array<int16_t, tileCount * tileWords> tileImages{};  // image n begins at word 52 · n
    std::array<int16_t, 768> worldPalette{};                  // entry n, channel c at n + 256 · c
    std::array<int16_t, 256> itemTable{};                     // tile shown for each item
    std::array<platform::Text, scriptCount> scripts;          // byte code; position 1 is byte 0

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
    int16_t dialogueLine = 0;
    int16_t inventoryColumn = 0, inventoryRow = 0;  // kept from one pause to the next
    int16_t pauseResult = 0;

    // --- diagnostics for world authors: actors already reported on standard error
    std::array<bool, actorEntries> actorReported{};

    // What a map access outside the stored 34 × 22 map sees: a wall. It is
    // reset at every such access, so writes through it are dropped.
    CellValues outsideCell{};
};

}  // namespace fief
