// Letters work in either case. Every command but a move in draw mode ends the
// undo step, so that a draw-mode stroke is undone as one step.
#include "mason/key_commands.h"

#include <algorithm>
#include <cctype>

#include "mason/actor_numbers.h"
#include "mason/cell_form.h"
#include "mason/check_list.h"
#include "mason/editing.h"
#include "mason/item_list.h"
#include "mason/map_view.h"
#include "mason/modal_screens.h"
#include "mason/paint/palette_editor.h"
#include "mason/paint/tile_painter.h"
#include "mason/play_test.h"
#include "mason/screen_draw.h"
#include "mason/script/script_editor.h"
#include "mason/status_bar.h"
#include "mason/world_folder.h"
#include "platform/keys.h"

namespace mason {

namespace {

namespace keys = platform::keys;

constexpr char noBlock[] = "no block: B marks its corners";

void moveTo(MasonState& s, int x, int y) {
    markOverlaysChanged(s);
    s.cursorX = std::clamp(x, 0, columns - 1);
    s.cursorY = std::clamp(y, 0, rows - 1);
    markOverlaysChanged(s);
    if (s.drawMode) plot(s);
}

void up(platform::Machine&, MasonState& s) { moveTo(s, s.cursorX, s.cursorY - 1); }
void down(platform::Machine&, MasonState& s) { moveTo(s, s.cursorX, s.cursorY + 1); }
void left(platform::Machine&, MasonState& s) { moveTo(s, s.cursorX - 1, s.cursorY); }
void right(platform::Machine&, MasonState& s) { moveTo(s, s.cursorX + 1, s.cursorY); }
void rowStart(platform::Machine&, MasonState& s) { moveTo(s, 0, s.cursorY); }
void rowEnd(platform::Machine&, MasonState& s) { moveTo(s, columns - 1, s.cursorY); }
void columnTop(platform::Machine&, MasonState& s) { moveTo(s, s.cursorX, 0); }
void columnBottom(platform::Machine&, MasonState& s) { moveTo(s, s.cursorX, rows - 1); }

void plotPen(platform::Machine&, MasonState& s) { plot(s); }
void pickCell(platform::Machine&, MasonState& s) { pickAndSay(s); }
void fillArea(platform::Machine&, MasonState& s) { fill(s); }

void toggleDrawMode(platform::Machine&, MasonState& s) {
    s.drawMode = !s.drawMode;
    if (s.drawMode) plot(s);
}

void markBlockCorner(platform::Machine&, MasonState& s) {
    markOverlaysChanged(s);
    markCorner(s);
    markOverlaysChanged(s);
}

// A block command on the block shown; it is unmarked afterwards.
template <void (*command)(MasonState&)>
void onBlock(platform::Machine&, MasonState& s) {
    if (shownBlock(s).empty()) {
        s.message.assign(noBlock);
        return;
    }
    markOverlaysChanged(s);
    command(s);
}

void paste(platform::Machine&, MasonState& s) {
    if (s.clipboard.width == 0) {
        s.message.assign(nothingCopied);
        return;
    }
    pasteBlock(s);
}

void undoCommand(platform::Machine&, MasonState& s) {
    if (!s.undo.canUndo()) s.message.assign(nothingToUndo);
    undoStep(s);
}
void redoCommand(platform::Machine&, MasonState& s) {
    if (!s.undo.canRedo()) s.message.assign(nothingToRedo);
    redoStep(s);
}

void toggleStatusBar(platform::Machine&, MasonState& s) { s.statusShown = !s.statusShown; }
void toggleCycling(platform::Machine&, MasonState& s) { s.cycling = !s.cycling; }
void toggleNumbers(platform::Machine&, MasonState& s) { toggleActorNumbers(s); }
void help(platform::Machine& m, MasonState& s) { showHelp(m, s); }
void editCell(platform::Machine& m, MasonState& s) { runCellForm(m, s); }
void pickPenTile(platform::Machine& m, MasonState& s) { choosePenTile(m, s); }
void paintCellTile(platform::Machine& m, MasonState& s) { paintCursorTile(m, s); }
void paintChosenTile(platform::Machine& m, MasonState& s) { paintPickedTile(m, s); }
void colours(platform::Machine& m, MasonState& s) { editPalette(m, s); }
void items(platform::Machine& m, MasonState& s) { editItems(m, s); }
void leave(platform::Machine& m, MasonState& s);
void scripts(platform::Machine& m, MasonState& s) {
    if (editScriptsFromMap(m, s)) leave(m, s);  // the window was closed in the editor
}

void listFindings(platform::Machine& m, MasonState& s) { showFindings(m, s); }

void play(platform::Machine& m, MasonState& s) { playTest(m, s, false); }
void playAtCursor(platform::Machine& m, MasonState& s) { playTest(m, s, true); }

void leave(platform::Machine& m, MasonState& s) { s.leaving = unchanged(s) || askToLeave(m, s); }

struct KeyCommand {
    int scanCode;    // a two-byte key: byte 0, then this code; -1 for a character
    char character;  // a character key (a letter in either case)
    void (*run)(platform::Machine&, MasonState&);
    bool move;  // a cursor move: in draw mode it goes on with the stroke
};

constexpr KeyCommand commands[] = {
    {keys::cursorUp, 0, up, true},
    {keys::cursorDown, 0, down, true},
    {keys::cursorLeft, 0, left, true},
    {keys::cursorRight, 0, right, true},
    {keys::home, 0, rowStart, true},
    {keys::end, 0, rowEnd, true},
    {keys::pageUp, 0, columnTop, true},
    {keys::pageDown, 0, columnBottom, true},
    {-1, ' ', plotPen, false},
    {-1, keys::enter, pickCell, false},
    {-1, 'd', toggleDrawMode, false},
    {-1, 'f', fillArea, false},
    {-1, 'b', markBlockCorner, false},
    {-1, 'c', onBlock<copyBlock>, false},
    {-1, 'x', onBlock<cutBlock>, false},
    {-1, keys::backspace, onBlock<deleteBlock>, false},
    {-1, 'v', paste, false},
    {-1, 'e', editCell, false},
    {-1, 't', pickPenTile, false},
    {-1, 'p', paintCellTile, false},
    {-1, 'o', paintChosenTile, false},
    {-1, 'k', colours, false},
    {-1, 'i', items, false},
    {-1, 's', scripts, false},
    {-1, 'u', undoCommand, false},
    {-1, keys::ctrl('Z'), undoCommand, false},
    {-1, 'r', redoCommand, false},
    {-1, keys::ctrl('Y'), redoCommand, false},
    {-1, 'l', listFindings, false},
    {-1, keys::tab, toggleStatusBar, false},
    {-1, 'w', toggleCycling, false},
    {-1, 'n', toggleNumbers, false},
    {keys::functionKeyScan(1), 0, help, false},
    {keys::functionKeyScan(2), 0, saveAndSay, false},
    {keys::functionKeyScan(5), 0, play, false},
    {keys::functionKeyScan(6), 0, playAtCursor, false},
    {-1, keys::escape, leave, false},
    {keys::closeRequestScan, 0, leave, false},  // the window closed: the same question
};

constexpr KeyHelp helpTable[] = {
    {"cursor", "move the cursor"},
    {"Home End", "to column 0 or 31"},
    {"PgUp PgDn", "to row 0 or 19"},
    {"1 ... 9 0", "pen slot (0 starts as floor)"},
    {"Space", "plot the pen at the cursor"},
    {"Enter", "pick the cursor's cell as pen (the bar says which slot, with what)"},
    {"D", "draw mode: plot at every move"},
    {"F", "fill the area of equal cells"},
    {"B", "mark a block's corners"},
    {"C X", "copy the block; cut to floor"},
    {"V", "paste the block at the cursor"},
    {"Backspace", "delete the block (to floor)"},
    {"E", "edit the cursor's cell"},
    {"T", "choose the pen's tile"},
    {"P", "paint the cursor cell's tile"},
    {"O", "choose a tile, then paint it"},
    {"I", "the item list and its tiles"},
    {"K", "edit the palette (colours)"},
    {"S", "edit scripts.txt; on an actor cell at its script N (offered to be added when missing)"},
    {"U R", "undo, redo (Ctrl+Z, Ctrl+Y)"},
    {"L", "check's findings; to a cell"},
    {"Tab", "hide or show the status bar (its modes DRAW, MARK, BLOCK, still; beside a long pen D M B s)"},
    {"W", "palette cycling off and on"},
    {"N", "actor numbers (sendSignal's) on, off"},
    {"F1", "this help"},
    {"F2", "save the source, and the world files when check finds no error"},
    {"F5", "play the world in fief"},
    {"F6", "play from the cursor"},
    {"Esc", "leave (asks if unsaved)"},
    {"click", "move there and plot the pen"},
    {"drag", "draw the pen along the cells"},
    {"2nd click", "move there, pick cell as pen"},
    {"", "painter: cursor a pixel"},
    {" Space", "plot the pen colour"},
    {" Enter", "pick the pixel's colour"},
    {" [ ]", "colour one back, on"},
    {" PgUp PgDn", "colour a row up, down"},
    {" F", "fill within the tile"},
    {" H V", "flip across, down"},
    {" T", "turn a quarter to the right"},
    {" C", "copy the tile onto another"},
    {" Backspace", "clear the tile"},
    {" U R", "undo, redo as on the map (also Y, Ctrl+Z, Ctrl+Y)"},
    {" W", "palette cycling off, on"},
    {" click", "plot; on the palette: colour"},
    {" drag", "draw the pen colour"},
    {" 2nd click", "pick the pixel's colour"},
    {" Esc", "back to the map"},
    {"", "palette: cursor a colour"},
    {" digits", "a colour by its number"},
    {" Q W E R", "red -10 -1 +1 +10"},
    {" A S D F", "green -10 -1 +1 +10"},
    {" Z X C V", "blue -10 -1 +1 +10"},
    {" Space", "palette cycling off, on"},
    {" Tab", "the panel to the other side"},
    {" U Y", "undo, redo (Ctrl+Z, Ctrl+Y)"},
    {" click", "choose the colour under it"},
    {" Esc", "back to the map"},
    {"", "scripts: 53 columns, 20 lines"},
    {" cursor", "move; Home End: the line's ends"},
    {" PgUp PgDn", "a page up, down"},
    {" Enter", "split the line, indentation kept"},
    {" Bksp Del", "erase; at a line's end: join"},
    {" Tab", "blanks to the next 4th column"},
    {" Ctrl+B", "mark a block from here; again: drop"},
    {" ^C ^X ^V", "copy, cut the block (to the system's clipboard too), paste the clipboard"},
    {" ^Z ^Y", "undo, redo of the text: its own history; the map's U R do not reach it"},
    {" ^F ^G", "find a text (the last one selected); find it again"},
    {" F3", "the box a showText or askChoice line opens"},
    {" F4", "the status line in full, its messages wrapped"},
    {" F5", "play the world with the text as it is"},
    {" F2", "save, the edited scripts.txt too"},
    {" click", "put the text cursor there"},
    {" drag", "mark a block"},
    {" 2nd click", "put the text cursor there"},
    {" Esc", "back to the map"},
    {"", "item list: cursor an item"},
    {" Enter T", "its tile from the tile picker"},
    {" PgUp PgDn", "the page before, after"},
    {" U Y", "undo, redo"},
    {" Esc", "back to the map"},
};

bool matches(const KeyCommand& c, const platform::KeyString& key) {
    if (c.scanCode >= 0) return keys::scanCodeOf(key) == c.scanCode;
    return key.size() == 1 && (key[0] == c.character || (std::isalpha(uint8_t(c.character)) &&
                                                         key[0] == char(std::toupper(uint8_t(c.character)))));
}

}  // namespace

const std::span<const KeyHelp> keyHelp{helpTable};

void runKey(platform::Machine& m, MasonState& s, const platform::KeyString& key) {
    s.message.clear();
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
        s.undo.closeStep();
        s.currentPen = key[0] == '0' ? penSlots - 1 : key[0] - '1';
        return;
    }
    for (const KeyCommand& c : commands) {
        if (!matches(c, key)) continue;
        if (!(c.move && s.drawMode)) s.undo.closeStep();
        c.run(m, s);
        if (s.message.empty()) s.message.assign(mapNote(s));
        return;
    }
}

}  // namespace mason
