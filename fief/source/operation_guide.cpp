/*
 * Holds a description of each script operation in a table indexed by operation code, and prints it
 * as Markdown. The table is built at compile time and never changes afterwards, so lookups need no
 * setup. A single entry can be fetched by code, while the printed table joins these texts with the
 * names in fief::scriptOps, and it is that list which decides the codes that get a row. The two
 * flags are independent: an operation may end the turn and still run inside a dialogue box, as
 * showText does.
 */
#include "fief/source/operation_guide.h"

#include <array>

#include "fief/world_format.h"

namespace fief_source {

namespace {

// "Raises signal S on itself": the actor jumps to its own label S at its next
// step, in the same turn when the operation continues it.
constexpr std::array<OperationGuide, 256> guides = [] {
    // Value-initialised, so a code that no set() call below names keeps empty texts and two false
    // flags.
    std::array<OperationGuide, 256> t{};
    // Stores one entry under its operation code, so the order of the calls does not matter, but a
    // second call for the same code would replace the first. The last two arguments are easy to
    // swap: `continues` comes first, then `closes`. For goToLabel, "true, false" prints as
    // "continues" and "runs"; for stepUp, "false, true" prints as "ends" and "closes it".
    auto set = [&](fief::ScriptOp op, std::string_view operands, std::string_view effect, bool continues, bool closes) {
        t[op] = {operands, effect, continues, closes};
    };
    set(fief::stepToward, "",
        "a step toward the player; when the player is off diagonally, along the row or the column at random", false,
        true);
    set(fief::vanish, "kind tile argA argB",
        "the actor leaves for good: its cell becomes these four values, or what it stood on if that was not floor",
        false, true);
    set(fief::setCell, "x y kind tile argA argB",
        "cell (x, y) becomes these four values, unless a mover stands there (kind 11 and above)", false, false);
    set(fief::disableLabel, "L",
        "switches off the script's first label L, for every actor that runs the script, for the rest of the game", true,
        false);
    set(fief::ifCellFound, "kind tile S",
        "raises signal S on itself if a cell of this kind and tile lies in columns 0 … 29 (30 and 31 are not searched)",
        true, false);
    set(fief::stepAway, "", "a step away from the player", false, true);
    set(fief::goToLabel, "S", "jumps to its label S (raises signal S on itself)", true, false);
    set(fief::waitForSignal, "", "waits here, turn after turn, until a signal arrives", false, true);
    set(fief::ifHasItem, "item S", "raises signal S on itself if the player holds one or more of the item", true,
        false);
    set(fief::moveTo, "x y", "moves the actor straight onto (x, y) if that cell's kind is below barrier", false, true);
    set(fief::askChoice, "item",
        "opens the dialogue box; waits for a digit key 1 … 9, puts its value into the item's counter and clears the "
        "box",
        false, false);
    set(fief::label, "L", "a place signal L jumps to; does nothing", true, false);
    set(fief::replaceCells, "kind tile kind2 tile2 argA argB",
        "every cell of kind and tile in columns 0 … 29 becomes (kind2, tile2, argA, argB)", false, false);
    set(fief::ifInLine, "S", "raises signal S on itself if the player is in the actor's row or column", true, false);
    set(fief::placePlayer, "x y",
        "puts the player on (x, y) if its kind is below barrier, without the cell's effect; x of 32 or more ends the "
        "world (in the box: 30 or more, and any cell will do)",
        false, false);
    set(fief::ifItemEquals, "item n S", "raises signal S on itself if the item's counter is n", true, false);
    set(fief::stepRandom, "", "a step up, left, down or right, at random", false, true);
    set(fief::switchScript, "n", "the actor runs script n from its start (0: does nothing from now on)", false, false);
    set(fief::setOwnTile, "tile", "the actor's own picture becomes the tile", false, false);
    set(fief::enableLabel, "L", "switches the script's first switched-off label L back on", true, false);
    set(fief::addToItem, "item d S",
        "adds d − 100 to the item's counter (d = 99 takes one away, 101 adds one); when that would go below 0, the "
        "counter stays and signal S on itself",
        true, false);
    set(fief::showText, "\"TEXT\"",
        "opens the dialogue box and shows a line of up to 30 bytes (15 lines fill the box, which then waits for a key)",
        false, false);
    set(fief::setItem, "item n", "sets the item's counter to n", true, false);
    set(fief::sendSignal, "b S", "sends signal S to actor b; b = 0 signals every actor, the sender included", false,
        false);
    set(fief::launchShot, "d w",
        "fires a shot doing w damage, if no other shot flies and the cell next to it that way is below breakable: "
        "d 0 up, 1 left, 2 down, 3 right, 4 toward the player, 6 a random way; the actor stays",
        false, true);
    set(fief::stepUp, "", "a step up", false, true);
    set(fief::stepDown, "", "a step down", false, true);
    set(fief::stepRight, "", "a step right", false, true);
    set(fief::stepLeft, "", "a step left", false, true);
    set(fief::disabledLabel, "L", "a switched-off label L: signals do not find it; does nothing", true, true);
    return t;
}();

}  // namespace

// at() throws std::out_of_range for a code of 256 or more. A negative code becomes a huge size_t
// in the cast and throws as well.
const OperationGuide& operationGuide(int code) { return guides.at(size_t(code)); }

// The texts go into the table cells unescaped, so an operand or effect text must not contain "|"
// or a line break, which would split the row.
std::string operationTable() {
    std::string out =
        "| code | operation | operands | what it does | turn | in a dialogue box |\n"
        "|---:|---|---|---|---|---|\n";
    for (int code = 0; code < 256; ++code) {
        const fief::ScriptOpInfo& op = fief::scriptOps[code];
        // Codes without a name in the engine's list get no row, even if they have a guide. A named
        // operation without a guide would still get one, with a dash for the operands and an empty
        // effect.
        if (op.name.empty()) continue;
        const OperationGuide& g = guides[code];
        // Operands are set in backquotes, and an operation without any shows a dash instead of an
        // empty pair. The string_views are appended or turned into std::string first, because
        // operator+ does not generally join them to a string.
        out += "| " + std::to_string(code) + " | `" + std::string(op.name) + "` | " +
               (g.operands.empty() ? "—" : std::string("`").append(g.operands).append("`")) + " | " +
               std::string(g.effect) + " | " + (g.continuesTurn ? "continues" : "ends") + " | " +
               (g.closesBox ? "closes it" : "runs") + " |\n";
    }
    return out;
}

}  // namespace fief_source
