// The world model's operations: the checked accessors through which every
// index from a file or a script reaches a table, the exchange of a mover's
// values with the map, and the registration of the actors found in it.
#pragma once

#include <cstdint>
#include <string>

#include "fief/fief_state.h"
#include "platform/error.h"

namespace fief {

// Plane p of cell (x, y). Outside the stored map the cell reads as a wall and
// what is written there is dropped.
inline int16_t& mapValue(FiefState& s, int plane, int x, int y) {
    if (!insideMap(x, y) || plane < 0 || plane > 3) {
        s.outsideCell = {wall, 0, 0, 0};
        return s.outsideCell[plane >= 0 && plane <= 3 ? plane : 0];
    }
    return s.worldMap[mapIndex(plane, x, y)];
}
inline int16_t mapValue(const FiefState& s, int plane, int x, int y) {
    if (!insideMap(x, y) || plane < 0 || plane > 3) return plane == kindPlane ? int16_t(wall) : int16_t(0);
    return s.worldMap[mapIndex(plane, x, y)];
}
inline int16_t& cellKind(FiefState& s, int x, int y) { return mapValue(s, kindPlane, x, y); }
inline int16_t cellKind(const FiefState& s, int x, int y) { return mapValue(s, kindPlane, x, y); }

// Item counter n; a number from a file is reduced to its low 8 bits (the
// table has 256 entries).
inline int16_t& itemCounter(FiefState& s, int n) { return s.itemCount[uint8_t(n)]; }

// The first word of tile image n in tileImages, n reduced to its low 8 bits.
inline size_t tileStart(int n) { return size_t(uint8_t(n)) * tileWords; }

// The tile shown for item n.
inline int16_t itemTile(const FiefState& s, int n) { return s.itemTable[uint8_t(n)]; }

// Sets the pending signal of actor entry e; an entry outside 1 … actorCount
// is dropped.
inline void signalActor(FiefState& s, int e, int16_t signal) {
    if (e >= 1 && e <= s.actorCount) s.actorSignal[e] = signal;
}

// A bump or a hit on the kind-11 cell (x, y) signals the entry its argA
// names, whoever stands there: a cell a script wrote, or a projectile (whose
// argA is its damage), rings that entry like an actor's own cell.
inline void signalCell(FiefState& s, int x, int y, int16_t signal) {
    signalActor(s, mapValue(s, argAPlane, x, y), signal);
}

// A sum that must fit the 16-bit tables. Beyond their range the run ends with
// "Overflow"; describe() says on standard error what overflowed, so the author
// of the world can find it.
template <class Describe>
int16_t checked16(int value, Describe describe, platform::SourcePlace where = platform::SourcePlace::here()) {
    if (value < INT16_MIN || value > INT16_MAX)
        platform::fail(platform::msg::overflow, describe() + " reaches " + std::to_string(value), where);
    return int16_t(value);
}

// Exchanges the four map values at (x, y) with a mover's carried values: once
// lifts the mover, twice puts everything back.
void swapCell(FiefState& s, int x, int y, CellValues& carried);

// swapCell at actor entry e's cell with its carried values.
void swapActorCell(FiefState& s, int e);

// Puts the player on (1, 1) with its own values (kind 11, tile 16, 0, 0) and
// the start counters, ahead of registerActors.
void placePlayerAtStart(FiefState& s);

// Fills actor entries 1 … actorCount from the playfield, column by column.
void registerActors(FiefState& s);

}  // namespace fief
