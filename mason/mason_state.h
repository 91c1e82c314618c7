// mason's tables: the world being edited, what was last saved, the cursor, the
// pens, the block and its clipboard, the undo history and what the screen
// shows, laid out once at start-up and changed in place.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>

#include "fief/fief_state.h"
#include "fief/source/world_source.h"
#include "mason/cell.h"
#include "mason/folder_watch.h"
#include "mason/script/text_buffer.h"
#include "mason/undo_store.h"
#include "platform/text_value.h"

namespace mason {

inline constexpr int penSlots = 10;  // on the digit keys 1 … 9 and 0

struct Block {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; right < left: none
    bool empty() const { return right < left; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

struct Clipboard {
    int width = 0, height = 0;                 // 0: nothing copied yet
    std::array<Cell, playfieldCells> cells{};  // row by row, width to a row
};

// The script editor makes and drops its own screen's tables
// (mason/script/script_editor.cpp), so that the state needs none of its code.
struct ScriptEditor;
struct DropScriptEditor {
    void operator()(ScriptEditor* e) const;
};
std::unique_ptr<ScriptEditor, DropScriptEditor> makeScriptEditor(TextBuffer& scripts);

struct MasonState {
    MasonState();
    ~MasonState();

    // --- the world: its source as read (tiles, items and scripts are kept
    // byte for byte; the map is edited), the model built from it, and the
    // map as it was when last opened or saved. The model's map, tiles,
    // palette and items are held a second time in `view`: both are written
    // only through mason/world_view.h, which changes the two together.
    fief_source::SourceFiles source;
    fief_source::WorldModel world;
    MapWords savedMap{};
    // the tiles, palette and item table as last opened or saved
    decltype(fief_source::WorldModel::tilePixels) savedPixels{};
    decltype(fief_source::WorldModel::palette) savedPalette{};
    decltype(fief_source::WorldModel::items) savedItems{};
    Cell floorCell{fief::floor, 0, 0, 0};  // what cut and delete leave: the world's commonest floor
    int checkErrors = 0;                   // check's errors as last counted: at the opening, F2, F5 and L
    FolderIdentities sourceOnDisk;         // the source files as this mason last read or wrote them
    // false while scripts.txt does not assemble: world.scripts then holds
    // only the lines the assembler took
    bool scriptsAssemble = true;
    // scripts.txt as edited, read in from the source at the script editor's
    // first use; until then the source's own text is the one edited
    TextBuffer scriptText;
    bool scriptTextOpened = false;

    // --- what fief's drawing reads: the tiles, the palette, the items and
    // the map with the player on its start cell, as fief first shows them;
    // equal to the world's at every write (mason/world_view.h)
    fief::FiefState view;

    // --- editing
    int cursorX = startX, cursorY = startY;
    std::array<Cell, penSlots> pens{};  // slot 1 at index 0 … slot 0 at index 9
    int currentPen = 0;
    bool drawMode = false;
    // The first button went down on the map: only then do moves and its
    // release draw (a press that closed another screen is not a stroke).
    bool stroking = false;
    bool markingBlock = false;  // one corner marked, the other follows the cursor
    int markX = 0, markY = 0;
    Block block;  // the marked block, once both corners are marked
    Clipboard clipboard;
    UndoStore undo;
    // the script editor's screen: what it shows of scriptText
    std::unique_ptr<ScriptEditor, DropScriptEditor> scriptEditor;
    // N: the actors' numbers over their cells, as fief numbers them (0: no
    // actor there), and fief's own numbering, run on a copy of the map
    bool numbersShown = false;
    std::array<uint8_t, playfieldCells> actorNumbers{};
    std::unique_ptr<fief::FiefState> numbering;

    // --- the screen
    std::bitset<playfieldCells> changedCells;  // to be drawn again
    std::bitset<256> changedColours;           // palette entries for the screen's colour table
    bool mapShown = false;                     // the world's palette is on the screen
    bool leaving = false;                      // the frame loop ends
    bool cycling = true;
    bool statusShown = true;
    int barRow = -1;                            // text row the status bar was last drawn at, -1: not shown
    bool barDrawnOver = false;                  // cells were drawn over the bar: it must be drawn again
    std::array<platform::Text, 2> barShown;     // its two rows as drawn
    int frame = 0;                              // counts frames, for the cursor's blinking
    uint8_t brightColour = 15, darkColour = 0;  // of the world palette, for the cursor and the texts
    platform::Text message;                     // shown in the status bar until the next key
    platform::Text line;                        // the status bar's text as it is composed
};

}  // namespace mason
