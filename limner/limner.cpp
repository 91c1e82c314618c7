// limner's start-up, in its order, and its entry point.
#include "limner/limner.h"

#include <cstdio>

#include "limner/editor_screen.h"
#include "limner/key_commands.h"
#include "limner/sprite_files.h"
#include "platform/file_identity.h"

namespace limner {

namespace {
constexpr int textTop = 1, textBottom = 25;
constexpr int saveFunctionKey = 1;
constexpr char lockName[] = ".limner.lock";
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

// Beside the three files for the run: a second limner on them is told on
// standard error, and its saves keep what the other saved (the machine keeps
// a file changed on disk since it was read beside the new one).
void runLimner(platform::Machine& m) {
    const platform::FolderLock lock(lockName);
    if (lock.sharedAtOpening())
        std::fprintf(stderr,
                     "limner: this folder is open in another limner too; a save keeps what that one saved "
                     "beside its own\n");
    LimnerState s;
    startLimner(m, s);
    for (;;) {
        drawPage(m, s);
        keyLoop(m, s);
    }
}

}  // namespace limner
