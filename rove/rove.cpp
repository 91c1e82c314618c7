// rove's start-up, in its order, and its entry point.
#include "rove/rove.h"

#include "rove/maze.h"
#include "rove/walk.h"

namespace rove {

void startRove(platform::Machine& m, RoveState& s) {
    s.commandText.reserve(commandTextLimit);  // the walk types into it without allocating
    // The negated clock: a new maze at every start.
    m.seedRandom(double(-m.clockSeconds()));
    buildMaze(m, s);
    m.setScreenMode(platform::graphicsMode);
    buildCellImages(m, s);
    drawFrames(m, s);
}

void runRove(platform::Machine& m) {
    RoveState s;
    startRove(m, s);
    walkLoop(m, s);
}

}  // namespace rove
