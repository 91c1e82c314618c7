// The script operations, each as the byte code defines it; the dialogue box
// runs the same functions with cells left undrawn and the readied item kept.
#include "fief/script_operations.h"

#include <string>

#include "fief/author_notes.h"
#include "fief/dialogue_box.h"
#include "fief/playfield.h"
#include "fief/shots.h"
#include "fief/world.h"

namespace fief {

namespace {

constexpr int16_t actorsEnterBelow = barrier;    // kinds below it: floor … portal
constexpr int16_t shotsLaunchBelow = breakable;  // a projectile is launched onto kinds below it
constexpr int searchedColumns = 30;              // ifCellFound and replaceCells leave columns 30 and 31 out

// launchShot's directions beyond the four of a step.
constexpr int towardPlayer = 4, randomDirection = 6;

int sign(int v) { return (v > 0) - (v < 0); }

int16_t& signalOf(Operation& st) { return st.s.actorSignal[st.a]; }
int16_t& pcOf(Operation& st) { return st.s.actorPc[st.a]; }

void keepTurn(Operation& st) { st.s.continueTurn = 1; }

// Cells changed in the box show when the box closes and redraws the playfield.
// A cell of the ring is drawn like any other, off the screen: the machine
// refuses that paste.
void redraw(Operation& st, int x, int y) {
    if (!st.inBox) drawCell(st.m, st.s, x, y);
}

// A coordinate pair of the script that names no map cell does nothing.
bool namesMapCell(Operation& st, int x, int y) {
    if (insideMap(x, y)) return true;
    noteForAuthor(st.s, st.a, st.p, "coordinates outside the map");
    return false;
}

void setFourPlanes(FiefState& s, int x, int y, int16_t kind, int16_t tile, int16_t argA, int16_t argB) {
    mapValue(s, kindPlane, x, y) = kind;
    mapValue(s, tilePlane, x, y) = tile;
    mapValue(s, argAPlane, x, y) = argA;
    mapValue(s, argBPlane, x, y) = argB;
}

// Up (0), left (1), down (2) or right (3), as the random direction numbers them.
void setDirection(FiefState& s, int d) {
    switch (d) {
        case 0: s.stepDy = -1; break;
        case 1: s.stepDx = -1; break;
        case 2: s.stepDy = 1; break;
        case 3: s.stepDx = 1; break;
        default: break;
    }
}

// A step along both axes becomes one along the row or the column, at random.
void diagonalRule(Operation& st) {
    if (st.s.stepDx == 0 || st.s.stepDy == 0) return;
    if (st.m.randomUnit() > 0.5f) {
        st.s.stepDy = 0;
    } else {
        st.s.stepDx = 0;
    }
}

void stepRandomly(Operation& st) {
    const double r = st.m.randomUnit();
    setDirection(st.s, platform::roundToInteger(4 * r - 0.5));  // 0 … 3, a quarter each
}

void stepTowardPlayer(Operation& st) {
    FiefState& s = st.s;
    s.stepDx = int16_t(sign(s.actorX[0] - s.actorX[st.a]));
    s.stepDy = int16_t(sign(s.actorY[0] - s.actorY[st.a]));
    diagonalRule(st);
}

// Overwrites the first marker `from` followed by the operand with `to`.
void switchLabel(Operation& st, uint8_t from, uint8_t to) {
    platform::Text& script = scriptOf(st.s, st.a);
    LabelIndex& labels = labelsOf(st.s, st.a);
    if (const int v = labels.first(script, from, st.operand[0])) labels.rewrite(script, v, to);
}

bool findCell(const FiefState& s, int16_t kind, int16_t tile) {
    for (int x = 0; x < searchedColumns; ++x) {
        for (int y = 0; y < playfieldRows; ++y) {
            if (cellKind(s, x, y) == kind && mapValue(s, tilePlane, x, y) == tile) return true;
        }
    }
    return false;
}

// findCell, answered from the turn's earlier searches where it can be: a turn
// that loops on a search scans the map once, not at every pass. The box
// changes the map between its steps and always searches.
bool findCellInStep(Operation& st, int16_t kind, int16_t tile) {
    FiefState& s = st.s;
    if (st.inBox) return findCell(s, kind, tile);
    for (int i = 0; i < s.turnSearchCount; ++i)
        if (s.turnSearches[i].kind == kind && s.turnSearches[i].tile == tile) return s.turnSearches[i].found;
    const bool found = findCell(s, kind, tile);
    if (s.turnSearchCount < keptSearches) s.turnSearches[s.turnSearchCount++] = {kind, tile, found};
    return found;
}

void changeItem(Operation& st, int item, int16_t count) {
    FiefState& s = st.s;
    itemCounter(s, item) = count;
    // the box leaves a used-up item readied
    if (count == 0 && !st.inBox && s.itemCount[readiedItem] == item) s.itemCount[readiedItem] = 0;
}

}  // namespace

bool fetchOperands(const platform::Text& script, Operation& st, ScriptOp code) {
    const int n = scriptOps[code].operands;
    if (st.p + n > int(script.size())) return false;
    for (int i = 0; i < n; ++i) st.operand[i] = uint8_t(scriptByte(script, st.p + 1 + i));
    return true;
}

namespace op {

void stepToward(Operation& st) { stepTowardPlayer(st); }

void vanish(Operation& st) {
    FiefState& s = st.s;
    const int x = s.actorX[st.a], y = s.actorY[st.a];
    const CellValues& carried = s.actorCarried[st.a];
    const auto& o = st.operand;
    if (carried[kindPlane] != floor) {
        setFourPlanes(s, x, y, carried[0], carried[1], carried[2], carried[3]);
    } else {
        setFourPlanes(s, x, y, o[0], o[1], o[2], o[3]);
    }
    redraw(st, x, y);
    pcOf(st) = 0;
    s.actorScript[st.a] = 0;
}

void setCell(Operation& st) {
    const auto& o = st.operand;
    if (!namesMapCell(st, o[0], o[1])) return;
    if (cellKind(st.s, o[0], o[1]) >= actor) return;  // movers keep their cells
    setFourPlanes(st.s, o[0], o[1], o[2], o[3], o[4], o[5]);
    redraw(st, o[0], o[1]);
}

void disableLabel(Operation& st) {
    switchLabel(st, labelMark, disabledMark);
    keepTurn(st);
}

void ifCellFound(Operation& st) {
    const auto& o = st.operand;
    if (findCellInStep(st, o[0], o[1])) signalOf(st) = o[2];
    keepTurn(st);
}

void stepAway(Operation& st) {
    FiefState& s = st.s;
    s.stepDx = int16_t(sign(s.actorX[st.a] - s.actorX[0]));
    s.stepDy = int16_t(sign(s.actorY[st.a] - s.actorY[0]));
    diagonalRule(st);
}

void goToLabel(Operation& st) {
    signalOf(st) = st.operand[0];
    keepTurn(st);
}

void waitForSignal(Operation& st) { pcOf(st) = int16_t(st.p - 1); }

void ifHasItem(Operation& st) {
    if (itemCounter(st.s, st.operand[0]) > 0) signalOf(st) = st.operand[1];
    keepTurn(st);
}

void moveTo(Operation& st) {
    FiefState& s = st.s;
    const int x = st.operand[0], y = st.operand[1];
    if (!namesMapCell(st, x, y) || cellKind(s, x, y) >= actorsEnterBelow) return;
    s.stepDx = int16_t(x - s.actorX[st.a]);
    s.stepDy = int16_t(y - s.actorY[st.a]);
}

void label(Operation& st) { keepTurn(st); }

void replaceCells(Operation& st) {
    const auto& o = st.operand;
    for (int x = 0; x < searchedColumns; ++x) {
        for (int y = 0; y < playfieldRows; ++y) {
            if (cellKind(st.s, x, y) != o[0] || mapValue(st.s, tilePlane, x, y) != o[1]) continue;
            setFourPlanes(st.s, x, y, o[2], o[3], o[4], o[5]);
            redraw(st, x, y);
        }
    }
}

void ifInLine(Operation& st) {
    const FiefState& s = st.s;
    if (s.actorX[st.a] == s.actorX[0] || s.actorY[st.a] == s.actorY[0]) signalOf(st) = st.operand[0];
    keepTurn(st);
}

void placePlayer(Operation& st) {
    FiefState& s = st.s;
    const int x = st.operand[0], y = st.operand[1];
    if (x >= turnExitColumn) {
        s.exitRequested = 1;
        return;
    }
    if (!namesMapCell(st, x, y) || cellKind(s, x, y) >= actorsEnterBelow) return;
    swapActorCell(s, 0);
    moveLifted(st.m, s, 0, x, y);
}

void ifItemEquals(Operation& st) {
    if (itemCounter(st.s, st.operand[0]) == st.operand[1]) signalOf(st) = st.operand[2];
    keepTurn(st);
}

void stepRandom(Operation& st) { stepRandomly(st); }

void switchScript(Operation& st) {
    st.s.actorScript[st.a] = st.operand[0];
    pcOf(st) = 0;
}

void setOwnTile(Operation& st) {
    FiefState& s = st.s;
    mapValue(s, tilePlane, s.actorX[st.a], s.actorY[st.a]) = st.operand[0];
    redraw(st, s.actorX[st.a], s.actorY[st.a]);
}

void enableLabel(Operation& st) {
    switchLabel(st, disabledMark, labelMark);
    keepTurn(st);
}

void addToItem(Operation& st) {
    const auto& o = st.operand;
    const int n = itemCounter(st.s, o[0]) + o[1] - 100;  // an operand of 100 adds nothing
    if (n >= 0) {
        changeItem(st, o[0], checked16(n, [&] {
                       return "item counter " + std::to_string(o[0]) + ", raised by addToItem of actor " +
                              std::to_string(st.a) + " at position " + std::to_string(st.p) + ",";
                   }));
    } else {
        signalOf(st) = o[2];
    }
    keepTurn(st);
}

void setItem(Operation& st) {
    changeItem(st, st.operand[0], st.operand[1]);
    keepTurn(st);
}

void sendSignal(Operation& st) {
    FiefState& s = st.s;
    const int b = st.operand[0];
    const int16_t signal = st.operand[1];
    if (b == 0) {
        for (int k = 1; k <= s.actorCount && k < actorEntries; ++k) s.actorSignal[k] = signal;
        return;
    }
    if (b > s.actorCount) noteForAuthor(s, st.a, st.p, "signal to an actor that does not exist");
    signalActor(s, b, signal);
}

void launchShot(Operation& st) {
    FiefState& s = st.s;
    const int d = st.operand[0];
    if (d == towardPlayer) {
        stepTowardPlayer(st);
    } else if (d == randomDirection) {
        stepRandomly(st);
    } else if (d < towardPlayer) {
        setDirection(s, d);
    } else {
        noteForAuthor(s, st.a, st.p, "projectile direction outside 0-4 and 6");
    }
    const int x = s.actorX[st.a] + s.stepDx, y = s.actorY[st.a] + s.stepDy;
    const bool room = s.shotCount < s.actorShotLimit && s.shotCount < shotEntries - 1;
    if ((s.stepDx != 0 || s.stepDy != 0) && room && cellKind(s, x, y) < shotsLaunchBelow) {
        addShot(st.m, s, x, y, s.stepDx, s.stepDy, actorShotTile, st.operand[1]);
    }
    s.stepDx = 0;
    s.stepDy = 0;
}

void stepUp(Operation& st) { st.s.stepDy = -1; }
void stepDown(Operation& st) { st.s.stepDy = 1; }
void stepRight(Operation& st) { st.s.stepDx = 1; }
void stepLeft(Operation& st) { st.s.stepDx = -1; }

void openDialogue(Operation& st) {
    pcOf(st) = int16_t(st.p - 1);  // the box reads this operation again as its first step
    runDialogueBox(st.m, st.s, st.a);
    st.s.continueTurn = 0;  // the box's own operations leave it set; the turn ends with the box
}

}  // namespace op

}  // namespace fief
