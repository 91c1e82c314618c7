// The walk: the endless key loop that moves the walker through the maze, lets
// the window follow it and collects the command line.
#include "rove/walk.h"

#include "platform/keys.h"
#include "rove/maze.h"

namespace rove {

namespace {

using platform::KeyString;
using platform::Machine;
using platform::Text;

namespace keys = platform::keys;

constexpr char promptText[] = ">";
constexpr int commandRow = 25, commandEndColumn = 40;

constexpr int lookAhead = 7;  // pixels from the walker's centre to the point it probes
constexpr int stepLength = 4;
constexpr int walkerReach = 4;  // the walker covers its centre ± 4 pixels

// The walker's centre is kept within these bounds by moving the window.
constexpr int leftBound = 69, topBound = 69, rightBound = 123, bottomBound = 124;

int sign(int v) { return (v > 0) - (v < 0); }

int16_t walkerLeft(const RoveState& s) { return int16_t(s.walkerX - walkerReach); }
int16_t walkerTop(const RoveState& s) { return int16_t(s.walkerY - walkerReach); }

void showWalker(Machine& m, RoveState& s) {
    m.captureBlock(walkerLeft(s), walkerTop(s), int16_t(s.walkerX + walkerReach), int16_t(s.walkerY + walkerReach),
                   s.underWalker, 0);
    m.pasteBlock(walkerLeft(s), walkerTop(s), s.walkerImage, 0, platform::pastePset);
}

void showCommandLine(Machine& m, const Text& commandText) {
    m.locateText(commandRow, 1);
    m.printText(promptText, false);
    m.printText(commandText, false);
    m.tabTo(commandEndColumn);
}

// Polls until an extended key comes, echoing and editing the command line at
// every poll; the line thus shows each key one poll after it was typed.
KeyString awaitExtendedKey(Machine& m, RoveState& s) {
    for (;;) {
        const KeyString key = m.pollKey();
        if (key == keys::characterKey(keys::escape)) m.endProgram();
        showCommandLine(m, s.commandText);
        editCommandText(s.commandText, key);
        if (keys::scanCodeOf(key) >= 0) return key;
    }
}

}  // namespace

void walkLoop(Machine& m, RoveState& s) {
    drawView(m, s);
    for (;;) {
        while (scrollView(s)) drawView(m, s);
        showWalker(m, s);
        for (;;) {
            const KeyString key = awaitExtendedKey(m, s);
            m.pasteBlock(walkerLeft(s), walkerTop(s), s.underWalker, 0, platform::pastePset);
            if (stepWalker(s, key)) break;
            m.pasteBlock(walkerLeft(s), walkerTop(s), s.walkerImage, 0, platform::pastePset);
        }
    }
}

bool scrollView(RoveState& s) {
    if (s.walkerX < leftBound) {
        s.walkerX += cellPixels;
        --s.viewX;
    } else if (s.walkerY < topBound) {
        s.walkerY += cellPixels;
        --s.viewY;
    } else if (s.walkerX > rightBound) {
        s.walkerX -= cellPixels;
        ++s.viewX;
    } else if (s.walkerY > bottomBound) {
        s.walkerY -= cellPixels;
        ++s.viewY;
    } else {
        return false;
    }
    return true;
}

void editCommandText(Text& commandText, const KeyString& key) {
    if (key == keys::characterKey(keys::backspace)) {
        if (!commandText.empty()) commandText.pop_back();
        return;
    }
    const bool letterOrBlank = key.size() == 1 && ((key[0] >= 'a' && key[0] <= 'z') || key[0] == ' ');
    if (letterOrBlank && commandText.size() < commandTextLimit) commandText += key;
}

bool stepWalker(RoveState& s, const KeyString& key) {
    int dx = 0, dy = 0;
    switch (keys::scanCodeOf(key)) {
        case keys::cursorUp: dy = -lookAhead; break;
        case keys::cursorDown: dy = lookAhead; break;
        case keys::cursorLeft: dx = -lookAhead; break;
        case keys::cursorRight: dx = lookAhead; break;
        default: break;  // other extended keys probe the walker's own cell and move it by 0
    }
    if (cellUnder(s, s.walkerX + dx, s.walkerY + dy) >= firstWallValue) return false;
    s.walkerX = int16_t(s.walkerX + stepLength * sign(dx));
    s.walkerY = int16_t(s.walkerY + stepLength * sign(dy));
    return true;
}

int16_t cellUnder(const RoveState& s, int x, int y) {
    // C++ division rounds toward zero, as the layout's inverse wants
    return mazeCell(s, s.viewX + (x - windowLeft) / cellPixels - viewReach,
                    s.viewY + (y - windowTop) / cellPixels - viewReach);
}

}  // namespace rove
