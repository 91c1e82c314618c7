// One small function per script operation, shared by the actor turn and the
// dialogue box, and the checked access to script bytes they all read through.
#pragma once

#include <array>
#include <cstdint>

#include "fief/fief_state.h"
#include "fief/world_format.h"
#include "platform/machine.h"

namespace fief {

// The script actor a runs; a number from the map is reduced to its low 8 bits,
// the size of the table.
inline platform::Text& scriptOf(FiefState& s, int a) { return s.scripts[uint8_t(s.actorScript[a])]; }
inline LabelIndex& labelsOf(FiefState& s, int a) { return s.labels[uint8_t(s.actorScript[a])]; }
inline bool hasScript(const FiefState& s, int a) { return uint8_t(s.actorScript[a]) != 0; }

// The byte at position p of a script, counted from 1; −1 outside the script.
inline int scriptByte(const platform::Text& script, int p) {
    return p >= 1 && p <= int(script.size()) ? int(uint8_t(script[p - 1])) : -1;
}

// The operation being executed for actor a: where it stands, its operand
// bytes, and whether the dialogue box runs it.
struct Operation {
    platform::Machine& m;
    FiefState& s;
    int a;
    int p;       // position of the operation's code byte
    bool inBox;  // run by the dialogue box: cells are not drawn, the readied item is kept
    std::array<uint8_t, showTextLength> operand{};
};

// Copies the operand bytes of the operation `code` at st.p; false when the
// script ends before them.
bool fetchOperands(const platform::Text& script, Operation& st, ScriptOp code);

namespace op {

void stepToward(Operation& st);
void vanish(Operation& st);
void setCell(Operation& st);
void disableLabel(Operation& st);
void ifCellFound(Operation& st);
void stepAway(Operation& st);
void goToLabel(Operation& st);
void waitForSignal(Operation& st);
void ifHasItem(Operation& st);
void moveTo(Operation& st);
void label(Operation& st);  // also disabledLabel
void replaceCells(Operation& st);
void ifInLine(Operation& st);
void placePlayer(Operation& st);
void ifItemEquals(Operation& st);
void stepRandom(Operation& st);
void switchScript(Operation& st);
void setOwnTile(Operation& st);
void enableLabel(Operation& st);
void addToItem(Operation& st);
void setItem(Operation& st);
void sendSignal(Operation& st);
void launchShot(Operation& st);
void stepUp(Operation& st);
void stepDown(Operation& st);
void stepRight(Operation& st);
void stepLeft(Operation& st);
void openDialogue(Operation& st);  // askChoice and showText met in a turn

}  // namespace op

}  // namespace fief
