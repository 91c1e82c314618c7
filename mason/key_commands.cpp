// Letters work in either case. Every command but a move in draw mode ends the
// undo step, so that a draw-mode stroke is undone as one step.
#include "mason/key_commands.h"

#include <algorithm>

#include "mason/actor_numbers.h"
#include "mason/cell_form.h"
#include "mason/check_list.h"
#include "mason/editing.h"
#include "mason/item_list.h"
#include "mason/map_view.h"
#include "mason/modal_screens.h"
#include "mason/paint/palette_editor.h"
#include "mason/paint/tile_painter.h"
#include "mason/play_world.h"
#include "mason/screen_draw.h"
#include "mason/screen_keys.h"
#include "mason/script/script_editor.h"
#include "mason/status_bar.h"
#include "mason/world_folder.h"
#include "platform/keys.h"

namespace mason {

namespace {

namespace keys = platform::keys;

constexpr char noBlock[] = "no block: B marks its corners";

// The common path of all the cursor keys. The overlays are marked on both sides of the move, since
// the cursor and a block being marked look different before and after it. At an edge the clamp
// leaves the cursor in place; plotting there again records nothing, as the cell already equals the
// pen.
void moveTo(MasonState& s, int x, int y) {
    markOverlaysChanged(s);
    s.cursorX = std::clamp(x, 0, columns - 1);
    s.cursorY = std::clamp(y, 0, rows - 1);
    markOverlaysChanged(s);
    if (s.drawMode) plot(s);
}

// What each command is given. runKey makes a new one for every key, so anything that must last
// from key to key belongs in MasonState.
struct MapScreen {
    platform::Machine& m;
    MasonState& s;
};
using Command = void (*)(MapScreen&, const Pressed&);

void moveCursor(MapScreen& sc, const Pressed& p) {
    const Step step = cursorStep(p.key);
    moveTo(sc.s, sc.s.cursorX + step.dx, sc.s.cursorY + step.dy);
}
// p.index tells which key of the table entry was pressed: 0 is Home, 1 is End. toColumnEnd reads
// Page Up and Page Down the same way.
void toRowEnd(MapScreen& sc, const Pressed& p) { moveTo(sc.s, p.index == 0 ? 0 : columns - 1, sc.s.cursorY); }
void toColumnEnd(MapScreen& sc, const Pressed& p) { moveTo(sc.s, sc.s.cursorX, p.index == 0 ? 0 : rows - 1); }

// Slots count from 0: key 1 is slot 0, key 9 is slot 8, and key 0 is the last slot.
void choosePen(MapScreen& sc, const Pressed& p) { sc.s.currentPen = p.key[0] == '0' ? penSlots - 1 : p.key[0] - '1'; }
void plotPen(MapScreen& sc, const Pressed&) { plot(sc.s); }
void pickCell(MapScreen& sc, const Pressed&) { pickAndSay(sc.s); }
void fillArea(MapScreen& sc, const Pressed&) { fill(sc.s); }

void toggleDrawMode(MapScreen& sc, const Pressed&) {
    MasonState& s = sc.s;
    s.drawMode = !s.drawMode;
    // Switching on plots at once, so the stroke includes the cell it starts from. plot leaves the
    // step open in draw mode, and the moves that follow add to it.
    if (s.drawMode) plot(s);
}

void markBlockCorner(MapScreen& sc, const Pressed&) {
    // Marked before and after, because the press changes which block is shown.
    markOverlaysChanged(sc.s);
    markCorner(sc.s);
    markOverlaysChanged(sc.s);
}

// A block command on the block shown; it is unmarked afterwards.
template <void (*command)(MasonState&)>
void onBlock(MapScreen& sc, const Pressed&) {
    // shownBlock also gives a block still being marked, so after a single B the command works from
    // that corner to the cursor.
    if (shownBlock(sc.s).empty()) {
        sc.s.message.assign(noBlock);
        return;
    }
    // Must come before the command, which unmarks the block: afterwards the state no longer tells
    // where it was shown.
    markOverlaysChanged(sc.s);
    command(sc.s);
}

void paste(MapScreen& sc, const Pressed&) {
    // A width of 0 stands for an empty clipboard; copyBlock sets one only from a block that is not
    // empty.
    if (sc.s.clipboard.width == 0) {
        sc.s.message.assign(nothingCopied);
        return;
    }
    pasteBlock(sc.s);
}

void undoCommand(MapScreen& sc, const Pressed&) {
    // Asked before the undo, since undoing the last step there is would otherwise bring up the
    // message too. redoCommand keeps the same order.
    if (!sc.s.undo.canUndo()) sc.s.message.assign(nothingToUndo);
    undoStep(sc.s);
}
void redoCommand(MapScreen& sc, const Pressed&) {
    if (!sc.s.undo.canRedo()) sc.s.message.assign(nothingToRedo);
    redoStep(sc.s);
}

void toggleStatusBar(MapScreen& sc, const Pressed&) { sc.s.statusShown = !sc.s.statusShown; }
void toggleCycling(MapScreen& sc, const Pressed&) { sc.s.cycling = !sc.s.cycling; }
void toggleNumbers(MapScreen& sc, const Pressed&) { toggleActorNumbers(sc.s); }
void help(MapScreen& sc, const Pressed&) { showHelp(sc.m, sc.s, mapHelp()); }
void editCell(MapScreen& sc, const Pressed&) { runCellForm(sc.m, sc.s); }
void pickPenTile(MapScreen& sc, const Pressed&) { choosePenTile(sc.m, sc.s); }
void paintCellTile(MapScreen& sc, const Pressed&) { paintCursorTile(sc.m, sc.s); }
void paintChosenTile(MapScreen& sc, const Pressed&) { paintPickedTile(sc.m, sc.s); }
void colours(MapScreen& sc, const Pressed&) { editPalette(sc.m, sc.s); }
void items(MapScreen& sc, const Pressed&) { editItems(sc.m, sc.s); }
// With nothing unsaved the question is skipped. Otherwise its answer decides, and a refusal leaves
// `leaving` false, so the map goes on.
void leave(MapScreen& sc, const Pressed&) { sc.s.leaving = unchanged(sc.s) || askToLeave(sc.m, sc.s); }
void scripts(MapScreen& sc, const Pressed& p) {
    // Passing on to leave gives a window closed in the editor the same question about unsaved
    // changes as Escape on the map. listFindings does likewise.
    if (editScriptsFromMap(sc.m, sc.s)) leave(sc, p);  // the window was closed in the editor
}
void listFindings(MapScreen& sc, const Pressed& p) {
    if (showFindings(sc.m, sc.s)) leave(sc, p);  // the window was closed in the script editor
}
void save(MapScreen& sc, const Pressed&) { saveAndSay(sc.m, sc.s); }
// The flag says whether the player is set down at the cursor; playAtCursor passes true.
void play(MapScreen& sc, const Pressed&) { playTest(sc.m, sc.s, false); }
void playAtCursor(MapScreen& sc, const Pressed&) { playTest(sc.m, sc.s, true); }

// runKey finds commands in this table and mapHelp builds the help from it, so a new key needs one
// entry here and no other list. The order of keys inside an entry matters to commands that read
// Pressed::index: with Home and End exchanged, toRowEnd would go to the wrong side.
constexpr KeyCommand<MapScreen> mapKeys[] = {
    {{cursorKeys}, moveCursor, "move the cursor (it stops at the playfield's edges)"},
    {{scan(keys::home), scan(keys::end)}, toRowEnd, "to column 0 or 31 of the row"},
    {{scan(keys::pageUp), scan(keys::pageDown)}, toColumnEnd, "to row 0 or 19 of the column"},
    {{digitKeys},
     choosePen,
     "choose a pen slot (1 … 9 start as the world's commonest cells, 0, the tenth, as its floor)"},
    {{character(' ')}, plotPen, "plot the pen at the cursor"},
    {{character(keys::enter)},
     pickCell,
     "pick the cursor's cell into the pen (the status bar says which slot it replaced, with what, and what it held)"},
    {{letter('d')}, toggleDrawMode, "draw mode on and off: plot at every move (one stroke is one undo step)"},
    {{letter('f')}, fillArea, "fill the four-way area of cells equal to the cursor's with the pen"},
    {{letter('b')}, markBlockCorner, "mark a block's corner, then the other (the block shows while marking)"},
    {{letter('c')}, onBlock<copyBlock>, "copy the block"},
    {{letter('x')}, onBlock<cutBlock>, "cut the block (to floor)"},
    {{character(keys::backspace)}, onBlock<deleteBlock>, "delete the block (to floor)"},
    {{letter('v')}, paste, "paste at the cursor (cut off at the playfield's edges)"},
    {{letter('e')}, editCell, "edit the cursor's cell in the cell form"},
    {{letter('t')}, pickPenTile, "choose the pen's tile in the tile picker"},
    {{letter('p')}, paintCellTile, "paint the tile of the cursor's cell in the tile painter"},
    {{letter('o')}, paintChosenTile, "choose a tile in the tile picker, then paint it"},
    {{letter('k')}, colours, "edit the palette in the palette editor"},
    {{letter('i')}, items, "the item list: each item's tile"},
    {{letter('s')},
     scripts,
     "edit scripts.txt in the script editor; on an actor's cell at that actor's script N, and where there is none "
     "yet it offers to add one (Y: a short script that waits and says \"Hello!\" when bumped into, at the text's "
     "end, the cursor on its first line)"},
    {{letter('u'), character(keys::ctrl('Z'))}, undoCommand, "undo (at least 256 steps)"},
    {{letter('r'), character(keys::ctrl('Y'))}, redoCommand, "redo"},
    {{letter('l')}, listFindings, "list what check finds, in the findings list"},
    {{character(keys::tab)},
     toggleStatusBar,
     "hide or show the status bar (its modes DRAW, MARK, BLOCK, still; beside a long pen D M B s)"},
    {{letter('w')}, toggleCycling, "palette cycling (moving water) off and on"},
    {{letter('n')},
     toggleNumbers,
     "the actors' numbers on their cells, as fief gives them (the player's start cell's among them): the numbers "
     "sendSignal names; again: off"},
    {{functionKey(1)}, help, "these keys"},
    {{functionKey(2)}, save, "save the source and, when check finds no error, build the five world files"},
    {{functionKey(5)}, play, "play the world in fief"},
    {{functionKey(6)}, playAtCursor, "play with the player set down at the cursor"},
    {{character(keys::escape)},
     leave,
     "leave; with unsaved changes it asks: Y saves and leaves, N leaves, Escape stays"},
    {{windowClosed}, leave, "as Escape: leave, asked first when there are unsaved changes"},
};

// Text for the help screen only: no command hangs on these entries, so changing one does not
// change what the pointer does.
constexpr PointerHelp mapPointer[] = {
    {"click", "click (first button)", "move the cursor to the cell and plot the pen there"},
    {"drag", "drag (first button)", "draw the pen along the cells passed over (the whole stroke is one undo step)"},
    {"2nd click", "click (second button)",
     "move the cursor to the cell and pick it into the pen (said on the status bar as Enter's pick is)"},
};

// A cursor move in draw mode goes on with the stroke.
bool movesCursor(Command c) { return c == moveCursor || c == toRowEnd || c == toColumnEnd; }

}  // namespace

ScreenHelp mapHelp() { return screenHelp<MapScreen>("map", mapKeys, mapPointer); }

void runKey(platform::Machine& m, MasonState& s, const platform::KeyString& key) {
    // A message thus stands until the next key, even when that key has no command.
    s.message.clear();
    const FoundKey<MapScreen> found = findKey<MapScreen>(mapKeys, key);
    if (!found.command) return;
    // Closed before the command runs, so the command starts a step of its own. Only a cursor move
    // in draw mode is let through: D and three moves to the right plot four cells in one step, and
    // a U after them first closes that step, then undoes all four.
    if (!(movesCursor(found.command->run) && s.drawMode)) s.undo.closeStep();
    MapScreen screen{m, s};
    found.command->run(screen, {key, found.index});
    // The check's note is shown only when the command itself said nothing, so it never hides a
    // message such as "no block". Choosing a pen changes neither map nor cursor and brings up no
    // note.
    if (found.command->run != choosePen && s.message.empty()) s.message.assign(mapNote(s));
}

}  // namespace mason
