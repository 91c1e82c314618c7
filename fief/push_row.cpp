// Pushing a row of pushable cells (and the pickups among them) one step along
// the mover's step, into the floor cell behind the row.
#include "fief/push_row.h"

#include <cmath>

#include "fief/playfield.h"
#include "fief/world.h"

namespace fief {

namespace {

// The bit of a pushable cell's argA that forbids this step: 2 to the power of
// the code 1.5·dx + 0.5·dy + 1.5, rounded to the nearest integer, halves to
// even (left 1, up 2, down 4, right 8; a conveyor's longer step reaches other
// codes). The code is not reduced to its low bits: a negative code gives bit
// 0 and a code above 15 a bit beyond argA's sixteen, and neither forbids anything.
int directionBit(int dx, int dy) {
    const double code = std::nearbyint(1.5 * dx + 0.5 * dy + 1.5);
    if (code < 0 || code > 15) return 0;
    return 1 << int(code);
}

void blockStep(FiefState& s) {
    s.stepDx = 0;
    s.stepDy = 0;
}

}  // namespace

void pushRow(platform::Machine& m, FiefState& s) {
    const int dx = s.stepDx, dy = s.stepDy;
    // A zero step would look at the same cell for ever.
    if (dx == 0 && dy == 0) return blockStep(s);
    const int bit = directionBit(dx, dy);
    auto cellX = [&](int k) { return s.targetX + k * dx; };
    auto cellY = [&](int k) { return s.targetY + k * dy; };

    // The map outside its storage reads as wall, so every scan ends.
    int floorAt = 0;
    for (int k = 0;; ++k) {
        const int kind = cellKind(s, cellX(k), cellY(k));
        if (kind == pushable && (mapValue(s, argAPlane, cellX(k), cellY(k)) & bit) != 0) return blockStep(s);
        if (kind == pushable || kind == pickup) continue;
        if (kind != floor) return blockStep(s);
        floorAt = k;
        break;
    }

    // The floor's own picture becomes the ground beneath what is pushed onto it.
    mapValue(s, argBPlane, cellX(floorAt), cellY(floorAt)) = mapValue(s, tilePlane, cellX(floorAt), cellY(floorAt));
    // Every cell keeps its argB (its ground); kind, tile and argA move along.
    for (int j = floorAt; j >= 1; --j) {
        for (int p : {kindPlane, tilePlane, argAPlane})
            mapValue(s, p, cellX(j), cellY(j)) = mapValue(s, p, cellX(j - 1), cellY(j - 1));
        drawCell(m, s, cellX(j), cellY(j));
    }
    // The first cell shows its ground; the mover entering it draws it.
    cellKind(s, cellX(0), cellY(0)) = floor;
    mapValue(s, tilePlane, cellX(0), cellY(0)) = mapValue(s, argBPlane, cellX(0), cellY(0));
}

}  // namespace fief
