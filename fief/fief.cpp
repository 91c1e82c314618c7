// fief's entry point: start-up, then one frame after another until the world is left.
#include "fief/fief.h"

#include "fief/fief_state.h"
#include "fief/frame_loop.h"

namespace fief {

void runFief(platform::Machine& m) {
    FiefState s;
    runFiefOn(m, s);
}

void runFiefOn(platform::Machine& m, FiefState& s) {
    m.declarePadKeys(padKeys());
    startFief(m, s);
    for (;;) {
        runFrame(m, s);
        if (s.exitRequested) break;
        m.paceFrame();
    }
    m.endProgram();
}

}  // namespace fief
