// The world model's operations on the map: a mover's exchange with its cell,
// the player's start, and the registration of the actors found in the map.
#include "fief/world.h"

#include <utility>

namespace fief {

void swapCell(FiefState& s, int x, int y, CellValues& carried) {
    for (int p = kindPlane; p <= argBPlane; ++p) std::swap(mapValue(s, p, x, y), carried[p]);
}

void swapActorCell(FiefState& s, int e) {
    if (e >= 0 && e <= lastActorEntry) swapCell(s, s.actorX[e], s.actorY[e], s.actorCarried[e]);
}

void placePlayerAtStart(FiefState& s) {
    s.actorX[0] = playerStartX;
    s.actorY[0] = playerStartY;
    s.actorCarried[0] = {actor, playerTile, 0, 0};
    swapActorCell(s, 0);
    s.itemCount[healthItem] = startHealth;
    s.itemCount[ammunitionItem] = startAmmunition;
    s.actorCount = 0;
}

void registerActors(FiefState& s) {
    for (int x = 0; x < playfieldColumns; ++x) {
        for (int y = 0; y < playfieldRows; ++y) {
            if (cellKind(s, x, y) != actor) continue;
            // Actor cells beyond the tables stay in the map as they are, unregistered.
            if (s.actorCount == lastActorEntry) return;
            const int n = ++s.actorCount;
            s.actorX[n] = int16_t(x);
            s.actorY[n] = int16_t(y);
            s.actorScript[n] = mapValue(s, argAPlane, x, y);
            // What the actor leaves behind when it first moves: floor showing argB.
            s.actorCarried[n] = {floor, mapValue(s, argBPlane, x, y), 0, 0};
            mapValue(s, argAPlane, x, y) = int16_t(n);
            mapValue(s, argBPlane, x, y) = 0;
        }
    }
}

}  // namespace fief
