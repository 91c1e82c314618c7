// The actor turn: every actor's step loop, the fetch-and-dispatch of its
// operations, and the move it has chosen carried out on the map.
#include "fief/script_machine.h"

#include <algorithm>

#include "fief/author_notes.h"
#include "fief/playfield.h"
#include "fief/push_row.h"
#include "fief/script_operations.h"
#include "fief/world.h"

namespace fief {

namespace {

constexpr int idlePause = 300;  // counting steps an actor without a script costs the frame
// Continuing steps after which a turn ends anyway. A countdown from 32767 at
// four steps a pass still ends in its own frame; 19 turns that never end cost
// a frame tens of milliseconds (bench/fief_bench's runawayJumps).
constexpr int turnStepLimit = 131072;

void dispatch(Operation& st, ScriptOp code) {
    switch (code) {
        case stepToward: op::stepToward(st); break;
        case vanish: op::vanish(st); break;
        case setCell: op::setCell(st); break;
        case disableLabel: op::disableLabel(st); break;
        case ifCellFound: op::ifCellFound(st); break;
        case stepAway: op::stepAway(st); break;
        case goToLabel: op::goToLabel(st); break;
        case waitForSignal: op::waitForSignal(st); break;
        case ifHasItem: op::ifHasItem(st); break;
        case moveTo: op::moveTo(st); break;
        case askChoice: op::openDialogue(st); break;
        case label: op::label(st); break;
        case replaceCells: op::replaceCells(st); break;
        case ifInLine: op::ifInLine(st); break;
        case placePlayer: op::placePlayer(st); break;
        case ifItemEquals: op::ifItemEquals(st); break;
        case stepRandom: op::stepRandom(st); break;
        case switchScript: op::switchScript(st); break;
        case setOwnTile: op::setOwnTile(st); break;
        case enableLabel: op::enableLabel(st); break;
        case addToItem: op::addToItem(st); break;
        case showText: op::openDialogue(st); break;
        case setItem: op::setItem(st); break;
        case sendSignal: op::sendSignal(st); break;
        case launchShot: op::launchShot(st); break;
        case stepUp: op::stepUp(st); break;
        case stepDown: op::stepDown(st); break;
        case stepRight: op::stepRight(st); break;
        case stepLeft: op::stepLeft(st); break;
        case disabledLabel: op::label(st); break;
        default: break;  // codes without an operation do nothing and end the turn
    }
}

// One step of actor a's turn: advance, take a pending signal, execute the
// operation there unless it is the script's last byte or lies beyond it.
void scriptStep(platform::Machine& m, FiefState& s, int a) {
    s.continueTurn = 0;
    if (s.actorPc[a] < lastGrowingPc) ++s.actorPc[a];
    if (s.actorSignal[a] > 0) {
        findLabel(s, a);
        s.actorSignal[a] = 0;
    }
    const platform::Text& script = scriptOf(s, a);
    Operation st{m, s, a, s.actorPc[a], false};
    if (st.p >= int(script.size())) return;
    const auto code = ScriptOp(scriptByte(script, st.p));
    if (!fetchOperands(script, st, code)) {
        // the actor waits at the script's end, as at the end of any script
        noteForAuthor(s, a, st.p, "operands cut off by the end of the script");
        s.actorPc[a] = int16_t(script.size());
        return;
    }
    s.actorPc[a] = int16_t(st.p + scriptOps[code].operands);
    dispatch(st, code);
}

void moveActor(platform::Machine& m, FiefState& s, int a) {
    swapActorCell(s, a);
    moveLifted(m, s, a, s.actorX[a] + s.stepDx, s.actorY[a] + s.stepDy);
}

// The step the turn has chosen: into floor … portal, through a pushable row,
// or not at all; bumping into the player signals the actor itself.
void takeStep(platform::Machine& m, FiefState& s, int a) {
    if (s.stepDx == 0 && s.stepDy == 0) return;
    const int x = s.actorX[a] + s.stepDx, y = s.actorY[a] + s.stepDy;
    const int16_t kind = cellKind(s, x, y);
    if (kind < barrier) {
        moveActor(m, s, a);
    } else if (kind == pushable) {
        s.targetX = int16_t(x);
        s.targetY = int16_t(y);
        pushRow(m, s);
        if (s.stepDx != 0 || s.stepDy != 0) moveActor(m, s, a);
    } else if (x == s.actorX[0] && y == s.actorY[0]) {
        s.actorSignal[a] = 1;
    }
}

void actorTurn(platform::Machine& m, FiefState& s, int a) {
    s.continueTurn = 1;
    s.stepDx = 0;
    s.stepDy = 0;
    s.turnSearchCount = 0;
    if (!hasScript(s, a)) {
        s.continueTurn = 0;
        m.countLoop(idlePause);
        return;
    }
    for (int steps = 0; s.continueTurn == 1; ++steps) {
        if (steps == turnStepLimit) {
            noteForAuthor(s, a, s.actorPc[a], "turn without an end (a loop of continuing operations)");
            break;
        }
        scriptStep(m, s, a);
    }
    takeStep(m, s, a);
}

}  // namespace

void runActors(platform::Machine& m, FiefState& s) {
    const int count = std::min<int>(s.actorCount, actorEntries - 1);
    for (int a = 1; a <= count; ++a) actorTurn(m, s, a);
}

void findLabel(FiefState& s, int a) {
    const int v = labelsOf(s, a).first(scriptOf(s, a), labelMark, s.actorSignal[a]);
    if (v > 0) s.actorPc[a] = int16_t(std::min(v + 2, INT16_MAX));
}

}  // namespace fief
