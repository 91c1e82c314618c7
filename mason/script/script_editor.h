// The script editor: scripts.txt edited in place in the narrow font, 53
// columns and 20 lines, coloured as the assembler reads it, the lines it
// refuses marked in the left margin, and a status line with the cursor's
// place, the first error and the check's warnings of the script being edited.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "mason/mason_state.h"
#include "mason/screen_keys.h"
#include "mason/script/script_check.h"
#include "mason/script/script_syntax.h"
#include "mason/script/text_buffer.h"
#include "platform/machine.h"
#include "platform/pointer.h"

namespace mason {

inline constexpr int scriptTextRows = 20;

// The editor's tables, made once at start-up with mason's state: what the
// screen shows of scripts.txt as edited (the state's), and the assembler's
// last word on it.
struct ScriptEditor {
    explicit ScriptEditor(TextBuffer& scripts);

    TextBuffer& text;       // scripts.txt as edited: the state's (MasonState::scriptText)
    int top = 0, left = 0;  // the first line and column shown

    ScriptNames names;
    ScriptCheck check;
    uint32_t checkedVersion = 0;  // the text's version the check is of
    int checkedScript = -2;       // and the script whose warnings it gave
    std::vector<Paint> paints;    // a line's colours, room for the longest

    // The system's clipboard: its text as read, as the text's bytes, and a
    // block as UTF-8 for it, each with room for the longest there can be.
    std::vector<char> clipboardIn;
    std::string pasted, copiedOut, refusal;

    platform::Text search;  // the last text searched for
    platform::Text shown;   // a status row as the screen shows it
    bool dragging = false;  // the first button went down on the text
    size_t dragFrom = 0;    // where: a drag marks the block from there

    // The picture's colours the screen uses, the world palette's nearest.
    uint8_t paper = 0, ink = 15, statusPaper = 0, blockPaper = 0, refusedMark = 0;
    uint8_t paintInks[8] = {};
};

// Opens the editor at 0-based line `line` of the text (-1: where it was last
// left) until Escape, and draws the map again; true when the window was
// closed meanwhile (the map's leaving question follows).
bool editScripts(platform::Machine& m, MasonState& s, int line = -1);

// S on the map: on an actor's cell its script's `script N` line, else where
// the editor was last left.
bool editScriptsFromMap(platform::Machine& m, MasonState& s);

// One key of the editor (the keys of its table); whether it leaves.
enum class KeyOutcome { stay, leave, windowClosed };
KeyOutcome runScriptKey(platform::Machine& m, MasonState& s, const platform::KeyString& key);

// The script editor's keys and pointer, as F1 shows them, and those of its
// Ctrl+F prompt, as the docs list them.
ScreenHelp scriptHelp();
ScreenHelp findPromptHelp();

// One pointer event on the editor's screen: a click places the cursor, a
// drag marks a block from where the button went down.
void runScriptPointer(MasonState& s, const platform::PointerEvent& e);

// The text cell at a picture point (line and column of the text), or none
// outside the text rows.
std::optional<TextPlace> textPlaceAt(const MasonState& s, int x, int y);

}  // namespace mason
