// limner's start-up, in its order, and its entry point.
#include "limner/limner.h"

#include "limner/editor_screen.h"
#include "limner/key_commands.h"
#include "limner/sprite_files.h"

namespace limner {

namespace {
// Sets up the screen, loads the editor's files, draws the fixed parts and then alternates between
// drawing a page and running keys, with keyLoop returning whenever a command asks for a redraw.
constexpr int textTop = 1, textBottom = 25;
constexpr int saveFunctionKey = 1;
}  // namespace

void startLimner(platform::Machine& m, LimnerState& s) {
    m.setScreenMode(platform::graphicsMode);
    m.hideKeyLine();
    m.setTextWindow(textTop, textBottom);
    m.clearScreen();
    m.setFunctionKey(saveFunctionKey, saveCharacter);

    loadEditorFiles(m, s);

    m.clearScreen();
    drawHeadings(m);

    EditorState& e = s.editor;
    e.menuRow = 2;
    e.menuColumn = 1;
    e.currentColour = 0;
    e.currentSlot = 0;

    drawZoomGrid(m);
    // Set before drawGridCursor, which takes its position from e.
    e.cursorX = e.cursorY = 0;
    drawGridCursor(m, e, cursorColour);

    for (int k = 0; k < framesPerPage; ++k) drawFrameBox(m, k, gridColour);
    e.frame = 0;
    drawFrameBox(m, e.frame, textColour);
}

void runLimner(platform::Machine& m) {
    LimnerState s;
    startLimner(m, s);
    // Has no exit of its own: Escape's command ends the run through stopProgram.
    for (;;) {
        drawPage(m, s);
        keyLoop(m, s);
    }
}

}  // namespace limner
