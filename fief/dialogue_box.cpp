// The dialogue box: a framed panel in which the current actor's script prints
// text lines and asks for digit choices until an operation leaves the box.
#include "fief/dialogue_box.h"

#include <algorithm>

#include "fief/author_notes.h"
#include "fief/palette.h"
#include "fief/playfield.h"
#include "fief/script_machine.h"
#include "fief/script_operations.h"
#include "fief/world.h"

namespace fief {

namespace {

using platform::filledBoxKind;
using platform::solidStyle;

constexpr int16_t frameColour = gameColour, panelColour = 0;
constexpr int firstTextRow = 6, textColumn = 6;
constexpr int linesPerPage = 15;  // text rows 6 … 20
// Steps since the last key wait after which the box closes anyway: as long a
// run as a turn may make.
constexpr int boxStepLimit = 131072;

struct Box {
    platform::Machine& m;
    FiefState& s;
    int a;
    bool preview = false;  // ends at the first key wait
    bool waitReached = false;
    int stepsSinceKey = 0;
};

// The operations that close the box and are left for the actor's next turn.
bool leavesBox(int code) {
    switch (code) {
        case stepToward:
        case vanish:
        case stepAway:
        case waitForSignal:
        case moveTo:
        case stepRandom: return true;
        default: return code >= launchShot;
    }
}

void drawPanel(platform::Machine& m) {
    m.drawLine(35, 35, 283, 164, panelColour, solidStyle, filledBoxKind);
    m.drawLine(36, 36, 282, 163, frameColour, solidStyle, platform::boxKind);
    m.drawLine(37, 37, 281, 162, frameColour, solidStyle, platform::boxKind);
    m.drawLine(38, 38, 280, 161, frameColour, solidStyle, platform::boxKind);
}

void clearTextArea(Box& box) {
    box.m.drawLine(39, 39, 279, 160, panelColour, solidStyle, filledBoxKind);
    box.s.dialogueLine = 0;
}

platform::KeyString waitForKey(Box& box) {
    box.stepsSinceKey = 0;
    return waitForKeyCycling(box.m, box.s);
}

bool isChoiceDigit(const platform::KeyString& key) { return key.size() == 1 && key[0] >= '1' && key[0] <= '9'; }

void askChoiceInBox(Box& box, Operation& st) {
    if (box.preview) {
        box.waitReached = true;
        return;
    }
    box.m.noteChoiceAsked(true);
    platform::KeyString key = waitForKey(box);
    while (!isChoiceDigit(key)) key = waitForKey(box);
    box.m.noteChoiceAsked(false);
    itemCounter(box.s, st.operand[0]) = int16_t(key[0] - '0');
    clearTextArea(box);
}

void showTextInBox(Box& box, Operation& st) {
    const std::string_view line(reinterpret_cast<const char*>(st.operand.data()), st.operand.size());
    box.m.locateText(box.s.dialogueLine + firstTextRow, textColumn);
    box.m.printText(line, true);
    if (++box.s.dialogueLine < linesPerPage) return;
    if (box.preview) {
        box.waitReached = true;
        return;
    }
    waitForKey(box);
    clearTextArea(box);
}

// Whether a mover that will lift itself off (x, y) again stands there: the
// live projectile, or an actor that still runs a script. Putting the player
// there would leave both holding each other's values. An actor without a
// script never moves again, and a kind-11 cell nobody stands on is a cell
// like any other.
bool moverStandsOn(FiefState& s, int x, int y) {
    if (s.shotCount > 0 && s.shotX[1] == x && s.shotY[1] == y) return true;
    for (int e = 1; e <= s.actorCount && e <= lastActorEntry; ++e)
        if (s.actorX[e] == x && s.actorY[e] == y && hasScript(s, e)) return true;
    return false;
}

// Moves the player without looking at the target's kind and without drawing;
// the playfield is redrawn when the box closes.
void placePlayerInBox(Operation& st) {
    FiefState& s = st.s;
    const int x = st.operand[0], y = st.operand[1];
    if (x >= boxExitColumn) {
        s.exitRequested = 1;
        return;
    }
    if (y >= playfieldRows) {  // the ring or beyond: the player would stand off the screen
        noteForAuthor(s, st.a, st.p, "player placed off the playfield");
        return;
    }
    if (moverStandsOn(s, x, y)) return;
    swapActorCell(s, 0);
    s.actorX[0] = int16_t(x);
    s.actorY[0] = int16_t(y);
    swapActorCell(s, 0);
}

void dispatchInBox(Box& box, Operation& st, ScriptOp code) {
    switch (code) {
        case setCell: op::setCell(st); break;
        case disableLabel: op::disableLabel(st); break;
        case ifCellFound: op::ifCellFound(st); break;
        case goToLabel: op::goToLabel(st); break;
        case ifHasItem: op::ifHasItem(st); break;
        case askChoice: askChoiceInBox(box, st); break;
        case label: op::label(st); break;
        case replaceCells: op::replaceCells(st); break;
        case ifInLine: op::ifInLine(st); break;
        case placePlayer: placePlayerInBox(st); break;
        case ifItemEquals: op::ifItemEquals(st); break;
        case switchScript: op::switchScript(st); break;
        case setOwnTile: op::setOwnTile(st); break;
        case enableLabel: op::enableLabel(st); break;
        case addToItem: op::addToItem(st); break;
        case showText: showTextInBox(box, st); break;
        case setItem: op::setItem(st); break;
        case sendSignal: op::sendSignal(st); break;
        default: break;  // 0 and 14 do nothing
    }
}

// One box step; false when the box closes. Closing leaves actorPc one before
// the position read, so the actor's next turn reads that operation.
bool boxStep(Box& box) {
    FiefState& s = box.s;
    const int a = box.a;
    s.actorPc[a] = int16_t(std::min(s.actorPc[a] + 1, INT16_MAX));
    if (s.actorSignal[a] > 0) {
        findLabel(s, a);
        s.actorSignal[a] = 0;
    }
    const platform::Text& script = scriptOf(s, a);
    Operation st{box.m, s, a, s.actorPc[a], true};
    const int code = scriptByte(script, st.p);
    bool runs = code >= 0 && !leavesBox(code);
    if (code < 0) noteForAuthor(s, a, st.p, "script ends inside the dialogue box");
    if (runs && !fetchOperands(script, st, ScriptOp(code))) {
        noteForAuthor(s, a, st.p, "operands cut off by the end of the script");
        runs = false;
    }
    if (!runs) {
        --s.actorPc[a];
        return false;
    }
    s.actorPc[a] = int16_t(st.p + scriptOps[code].operands);
    dispatchInBox(box, st, ScriptOp(code));
    return true;
}

// The box's steps until it closes (or, previewed, reaches a key wait), then
// the key that closes it.
void runBox(Box& box) {
    drawPanel(box.m);
    box.s.dialogueLine = 0;
    while (!box.waitReached) {
        if (box.stepsSinceKey == boxStepLimit) {
            noteForAuthor(box.s, box.a, box.s.actorPc[box.a],
                          "dialogue box without an end (no key wait, no leaving operation)");
            break;
        }
        ++box.stepsSinceKey;
        if (!boxStep(box)) break;
    }
    waitForKey(box);
}

}  // namespace

void runDialogueBox(platform::Machine& m, FiefState& s, int a) {
    Box box{m, s, a};
    runBox(box);
    drawPlayfield(m, s);
}

void previewDialogueBox(platform::Machine& m, FiefState& s, int a) {
    m.setTextColour(gameColour);  // as the game's start-up leaves it
    Box box{m, s, a, true};
    runBox(box);
}

}  // namespace fief
