// The actor script byte code: the operation codes, how many operand bytes
// each takes, and their names (shared by the engine and the world tools).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace fief {

enum ScriptOp : uint8_t {
    stepToward = 1,
    vanish = 2,
    setCell = 3,
    disableLabel = 4,
    ifCellFound = 5,
    stepAway = 6,
    goToLabel = 7,
    waitForSignal = 8,
    ifHasItem = 9,
    moveTo = 10,
    askChoice = 11,
    label = 12,
    replaceCells = 13,
    ifInLine = 15,
    placePlayer = 16,
    ifItemEquals = 17,
    stepRandom = 18,
    switchScript = 19,
    setOwnTile = 20,
    enableLabel = 21,
    addToItem = 22,
    showText = 23,
    setItem = 24,
    sendSignal = 25,
    launchShot = 26,
    stepUp = 27,
    stepDown = 28,
    stepRight = 29,
    stepLeft = 30,
    disabledLabel = 99,
};

inline constexpr uint8_t labelMark = label;             // 12, then the label value
inline constexpr uint8_t disabledMark = disabledLabel;  // 99 ("c"), a switched-off label
inline constexpr int showTextLength = 30;               // bytes of one dialogue line

struct ScriptOpInfo {
    std::string_view name;  // empty: no operation (the code does nothing and ends the turn)
    int operands;
};

// Indexed by the operation code.
inline constexpr std::array<ScriptOpInfo, 256> scriptOps = [] {
    std::array<ScriptOpInfo, 256> t{};
    auto set = [&](ScriptOp op, std::string_view name, int operands) { t[op] = {name, operands}; };
    set(stepToward, "stepToward", 0);
    set(vanish, "vanish", 4);
    set(setCell, "setCell", 6);
    set(disableLabel, "disableLabel", 1);
    set(ifCellFound, "ifCellFound", 3);
    set(stepAway, "stepAway", 0);
    set(goToLabel, "goToLabel", 1);
    set(waitForSignal, "waitForSignal", 0);
    set(ifHasItem, "ifHasItem", 2);
    set(moveTo, "moveTo", 2);
    set(askChoice, "askChoice", 1);
    set(label, "label", 1);
    set(replaceCells, "replaceCells", 6);
    set(ifInLine, "ifInLine", 1);
    set(placePlayer, "placePlayer", 2);
    set(ifItemEquals, "ifItemEquals", 3);
    set(stepRandom, "stepRandom", 0);
    set(switchScript, "switchScript", 1);
    set(setOwnTile, "setOwnTile", 1);
    set(enableLabel, "enableLabel", 1);
    set(addToItem, "addToItem", 3);
    set(showText, "showText", showTextLength);
    set(setItem, "setItem", 2);
    set(sendSignal, "sendSignal", 2);
    set(launchShot, "launchShot", 2);
    set(stepUp, "stepUp", 0);
    set(stepDown, "stepDown", 0);
    set(stepRight, "stepRight", 0);
    set(stepLeft, "stepLeft", 0);
    set(disabledLabel, "disabledLabel", 1);
    return t;
}();

}  // namespace fief
