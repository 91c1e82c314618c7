// The key loop of the editor: the blinking wait for a key, the menu cursor,
// and the table of key commands with one function per command.
#pragma once

#include "limner/limner_state.h"
#include "platform/machine.h"

namespace limner {

// The save command's character: F1 delivers it through its definition at
// start-up, and Ctrl+A types it on a standard keyboard.
inline constexpr char saveCharacter[] = "\x01";

// Passes of the key loop until one asks for the page to be redrawn.
void keyLoop(platform::Machine& m, LimnerState& s);

// One pass: shows the menu cursor, waits for a key, runs its command, brings a
// changed colour to the palette and the menu, and selects the menu entry.
void keyPass(platform::Machine& m, LimnerState& s);

// Polls until a key comes, stepping the blinking colour 255 at every poll.
platform::KeyString pollWithBlink(platform::Machine& m, EditorState& e);

// currentColour and currentSlot of the entry at (menuRow, menuColumn).
void selectMenuEntry(EditorState& e);

// Runs the command the key selects; a key that selects none does nothing.
void runKeyCommand(platform::Machine& m, LimnerState& s, const platform::KeyString& key);

}  // namespace limner
