// fief's entry point: start-up, then one frame after another until the world is left.
#include "fief/fief.h"

#include "fief/fief_state.h"
#include "fief/frame_loop.h"
#include "fief/playfield.h"
#include "fief/world.h"

namespace fief {

void runFief(platform::Machine& m) {
    FiefState s;
    runFiefOn(m, s);
}

void runFiefOn(platform::Machine& m, FiefState& s, std::optional<SetDown> at) {
    m.declarePadKeys(padKeys());
    startFief(m, s);
    if (at) {
        swapActorCell(s, 0);
        moveLifted(m, s, 0, at->x, at->y);
    }
    for (;;) {
        runFrame(m, s);
        if (s.exitRequested) break;
        m.paceFrame();
    }
    m.endProgram();
}

}  // namespace fief
