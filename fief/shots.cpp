// Projectiles: the player's fire, adding one to the table, the two moves of
// every frame and what a projectile does to the cell it reaches.
#include "fief/shots.h"

#include <string>

#include "fief/playfield.h"
#include "fief/world.h"

namespace fief {

namespace {

constexpr int shotCapacity = shotEntries - 1;  // entries count from 1
constexpr int movesPerFrame = 2;
// The projectile flies over cells below this kind and ends on the others.
constexpr int firstStoppingKind = breakable;

void exchangeWithMap(FiefState& s, int i) { swapCell(s, s.shotX[i], s.shotY[i], s.shotCarried[i]); }

// What a projectile does to the cell (x, y) that ends its flight.
void hitCell(platform::Machine& m, FiefState& s, int i, int x, int y) {
    const int kind = cellKind(s, x, y);
    if (kind == breakable) {
        int16_t& argA = mapValue(s, argAPlane, x, y);
        int16_t& argB = mapValue(s, argBPlane, x, y);
        cellKind(s, x, y) = argA;
        mapValue(s, tilePlane, x, y) = argB;
        argA = 0;
        argB = 0;
        drawCell(m, s, x, y);
        return;
    }
    if (kind == actor) signalCell(s, x, y, 2);
    if (x == s.actorX[0] && y == s.actorY[0]) {
        // The lifted projectile holds its own values: argA is its damage.
        const int damage = s.shotCarried[i][argAPlane];
        s.itemCount[healthItem] = checked16(s.itemCount[healthItem] - damage, [&] {
            return "the player's health, lowered by a projectile's damage of " + std::to_string(damage) + ",";
        });
    }
}

}  // namespace

void addShot(platform::Machine& m, FiefState& s, int x, int y, int dx, int dy, int16_t tile, int16_t damage) {
    if (s.shotCount >= shotCapacity) return;  // the callers check; the table is never overrun
    const int n = ++s.shotCount;
    s.shotX[n] = int16_t(x);
    s.shotY[n] = int16_t(y);
    s.shotDx[n] = int16_t(dx);
    s.shotDy[n] = int16_t(dy);
    for (int p = kindPlane; p <= argBPlane; ++p) s.shotCarried[n][p] = mapValue(s, p, x, y);
    // argB stays: the cell the projectile was launched into keeps it.
    cellKind(s, x, y) = actor;
    mapValue(s, tilePlane, x, y) = tile;
    mapValue(s, argAPlane, x, y) = damage;
    drawCell(m, s, x, y);
}

void fireShot(platform::Machine& m, FiefState& s) {
    const int fx = s.actorX[0] + s.stepDx, fy = s.actorY[0] + s.stepDy;
    if (cellKind(s, fx, fy) < firstStoppingKind && s.shotCount < shotCapacity && s.itemCount[ammunitionItem] >= 1) {
        addShot(m, s, fx, fy, s.stepDx, s.stepDy, playerTile, playerShotDamage);
        --s.itemCount[ammunitionItem];
    }
    s.stepDx = 0;
    s.stepDy = 0;
}

void moveShots(platform::Machine& m, FiefState& s) {
    for (int pass = 0; pass < movesPerFrame; ++pass) {
        const int live = s.shotCount;
        for (int i = 1; i <= live; ++i) {
            exchangeWithMap(s, i);  // lifted: the cell shows its ground again
            drawCell(m, s, s.shotX[i], s.shotY[i]);
            // Steps are single cells and the map ends every flight: no overflow here.
            s.shotX[i] = int16_t(s.shotX[i] + s.shotDx[i]);
            s.shotY[i] = int16_t(s.shotY[i] + s.shotDy[i]);
            const int x = s.shotX[i], y = s.shotY[i];
            if (cellKind(s, x, y) < firstStoppingKind) {
                exchangeWithMap(s, i);
                drawCell(m, s, x, y);
            } else {
                hitCell(m, s, i, x, y);
                removeShot(s);
            }
        }
    }
}

void removeShot(FiefState& s) {
    if (s.shotCount > 0) --s.shotCount;
}

}  // namespace fief
