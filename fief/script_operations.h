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

// The operation being executed for actor a.
struct ScriptStep {
    platform::Machine& m;
    FiefState& s;
    int a;
    int p;       // position of the operation's code byte
    bool inBox;  // run by the dialogue box: cells are not drawn, the readied item is kept
    std::array<uint8_t, showTextLength> operand{};
};

// Copies the operand bytes of the operation `code` at st.p; false when the
// script ends before them.
bool fetchOperands(const platform::Text& script, ScriptStep& st, ScriptOp code);

namespace op {

void stepToward(ScriptStep& st);
void vanish(ScriptStep& st);
void setCell(ScriptStep& st);
void disableLabel(ScriptStep& st);
void ifCellFound(ScriptStep& st);
void stepAway(ScriptStep& st);
void goToLabel(ScriptStep& st);
void waitForSignal(ScriptStep& st);
void ifHasItem(ScriptStep& st);
void moveTo(ScriptStep& st);
void label(ScriptStep& st);  // also disabledLabel
void replaceCells(ScriptStep& st);
void ifInLine(ScriptStep& st);
void placePlayer(ScriptStep& st);
void ifItemEquals(ScriptStep& st);
void stepRandom(ScriptStep& st);
void switchScript(ScriptStep& st);
void setOwnTile(ScriptStep& st);
void enableLabel(ScriptStep& st);
void addToItem(ScriptStep& st);
void setItem(ScriptStep& st);
void sendSignal(ScriptStep& st);
void launchShot(ScriptStep& st);
void stepUp(ScriptStep& st);
void stepDown(ScriptStep& st);
void stepRight(ScriptStep& st);
void stepLeft(ScriptStep& st);
void openDialogue(ScriptStep& st);  // askChoice and showText met in a turn

}  // namespace op

}  // namespace fief
