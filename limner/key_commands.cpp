// The key loop and the key commands of the editor.
#include "limner/key_commands.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "limner/editor_screen.h"
#include "limner/sprite_files.h"
#include "platform/keys.h"

namespace limner {

namespace {

using platform::KeyString;
using platform::Machine;

// The menu's rows: Black and the sprite colours in column 1 rows 2..17, the
// left Misc colours rows 19..25 under the heading on row 18; the background
// colours in column 10 rows 2..15, the right Misc colours rows 18..25.
constexpr int16_t leftColumn = 1, rightColumn = 10;
constexpr int16_t firstRow = 2, lastRow = 25;
constexpr int16_t miscHeadingRow = 18;                             // column 1: no entry
constexpr int16_t lastBackgroundRow = 15, firstRightMiscRow = 18;  // column 10: none on 16, 17

constexpr int16_t blinkTop = 63;
constexpr int64_t animationPause = 10'000;  // iterations of the empty loop per shown frame
constexpr int16_t animationLeft = 161, animationTop = 91;
constexpr char spaceKey[] = " ";

// The number typed as n characters, rounded to an integer (0 when they do not begin one).
int typedNumber(Machine& m, int n) { return platform::roundToInteger(platform::textValue(m.readKeys(n))); }

// The strips are erased while e still holds the old position, since drawGridCursor takes it from
// there. Adding frameSize before the remainder keeps a step off the left or top edge from going
// negative: 0 - 1 + 12 gives 11, and 11 + 1 + 12 gives 0.
void moveGridCursor(Machine& m, LimnerState& s, int dx, int dy) {
    EditorState& e = s.editor;
    drawGridCursor(m, e, gridColour);
    e.cursorX = int16_t((e.cursorX + dx + frameSize) % frameSize);
    e.cursorY = int16_t((e.cursorY + dy + frameSize) % frameSize);
    drawGridCursor(m, e, cursorColour);
}

// plotCursorPixel paints on the screen alone, so the frame is stored while page still names its
// slot. On page 0 nothing is redrawn.
void previousPage(Machine& m, LimnerState& s) {
    storeCurrentFrame(m, s);
    if (s.editor.page > 0) {
        --s.editor.page;
        s.editor.refresh = redrawPage;
    }
}

void nextPage(Machine& m, LimnerState& s) {
    storeCurrentFrame(m, s);
    if (s.editor.page < lastPage) {
        ++s.editor.page;
        s.editor.refresh = redrawPage;
    }
}

void firstPage(Machine& m, LimnerState& s) {
    storeCurrentFrame(m, s);
    s.editor.page = 0;
    s.editor.refresh = redrawPage;
}

void finalPage(Machine& m, LimnerState& s) {
    storeCurrentFrame(m, s);
    s.editor.page = lastPage;
    s.editor.refresh = redrawPage;
}

// Sets the pixel in the preview and its enlarged cell, with no redraw. The slot is not written
// here; that is left to the commands that call storeCurrentFrame.
void plotCursorPixel(Machine& m, LimnerState& s) {
    const EditorState& e = s.editor;
    m.plotPoint(int16_t(framePreviewLeft + e.cursorX), int16_t(framePreviewTop(e.frame) + e.cursorY), e.currentColour);
    fillZoomCell(m, e.cursorX, e.cursorY, e.currentColour);
}

void menuUp(Machine&, LimnerState& s) {
    EditorState& e = s.editor;
    if (e.menuRow > firstRow) --e.menuRow;
    // A step that lands on a row without an entry is carried on: from 19 to 17 in the left column,
    // from 18 to 15 in the right.
    if (e.menuColumn == leftColumn && e.menuRow == miscHeadingRow) {
        e.menuRow = miscHeadingRow - 1;
    } else if (e.menuColumn == rightColumn && e.menuRow == firstRightMiscRow - 1) {
        e.menuRow = lastBackgroundRow;
    }
}

void menuDown(Machine&, LimnerState& s) {
    EditorState& e = s.editor;
    // Stops at row 25 without wrapping; the gaps are jumped from 17 to 19 on the left and from 15
    // to 18 on the right.
    if (e.menuRow < lastRow) ++e.menuRow;
    if (e.menuColumn == leftColumn && e.menuRow == miscHeadingRow) {
        e.menuRow = miscHeadingRow + 1;
    } else if (e.menuColumn == rightColumn && e.menuRow == lastBackgroundRow + 1) {
        e.menuRow = firstRightMiscRow;
    }
}

void switchMenuColumn(Machine&, LimnerState& s) {
    EditorState& e = s.editor;
    // The sum less the present column swaps 1 and 10. A row with no entry in the new column moves
    // to a neighbour: 18 to 19 on the left, 16 to 15 and 17 to 18 on the right.
    e.menuColumn = int16_t(leftColumn + rightColumn - e.menuColumn);
    if (e.menuColumn == leftColumn && e.menuRow == miscHeadingRow) e.menuRow = miscHeadingRow + 1;
    if (e.menuColumn == rightColumn) {
        if (e.menuRow == lastBackgroundRow + 1)
            e.menuRow = lastBackgroundRow;
        else if (e.menuRow == firstRightMiscRow - 1)
            e.menuRow = firstRightMiscRow;
    }
}

void copyFrameFromPreview(Machine& m, LimnerState& s) {
    EditorState& e = s.editor;
    // Previews are typed counting from 1 but indexed from 0, hence n - 1 below. Text that is not a
    // number reads as 0 and is turned down.
    const int n = typedNumber(m, 1);
    if (n < 1 || n > framesPerPage) return;
    const int current = slotIndex(e.page, e.frame);
    const int16_t mode = frameMode(s, current);
    // The copy passes through the slot's first bytes as a Continual block. A
    // slot of another mode keeps its image at byte 6, where that block would
    // land on it with no store to put it right, so it is left alone.
    if (mode == continual || mode == triggered) {
        const FrameSlot slot = frameSlot(s, current);
        // Copies the pixels shown in preview n - 1, not the source's slot, with the current slot
        // as the buffer.
        m.captureBlock(framePreviewLeft, framePreviewTop(n - 1), framePreviewRight, framePreviewBottom(n - 1), slot, 0);
        m.pasteBlock(framePreviewLeft, framePreviewTop(e.frame), slot, 0, platform::pastePset);
    }
    e.refresh = redrawPage;
    // Still comes before the redraw: refresh is a flag, acted on after the command returns.
    storeCurrentFrame(m, s);
}

void copyFrameFromPage(Machine& m, LimnerState& s) {
    EditorState& e = s.editor;
    const int n = typedNumber(m, 2);
    if (n < 1 || n > lastPage - 1) return;  // pages 0 and 50 are never a source
    m.drawLine(framePreviewLeft, framePreviewTop(e.frame), framePreviewRight, framePreviewBottom(e.frame), 0,
               platform::solidStyle, platform::boxKind);
    // The source is the slot at the same frame position on page n.
    pasteStoredFrame(m, s, slotIndex(n, e.frame), framePreviewLeft, framePreviewTop(e.frame));
    storeCurrentFrame(m, s);
    e.refresh = redrawPage;
}

void animatePage(Machine& m, LimnerState& s) {
    EditorState& e = s.editor;
    int counter = 0;
    // lastKey still holds the G that started the command, so the loop is entered; a space ends it
    // and other keys are passed over. The counter moves before the paste, so frame 1 is shown
    // first and frame 0 last in each round.
    while (e.lastKey != spaceKey) {
        e.lastKey = m.pollKey();
        m.countLoop(animationPause);
        counter = (counter + 1) % framesPerPage;
        pasteStoredFrame(m, s, slotIndex(e.page, counter), animationLeft, animationTop);
    }
    // No redraw is asked for, so the last frame shown is wiped here.
    m.drawLine(animationLeft, animationTop, animationLeft + frameSize - 1, animationTop + frameSize - 1, 0,
               platform::solidStyle, platform::filledBoxKind);
}

void toggleFrameMode(Machine& m, LimnerState& s) {
    const int n = slotIndex(s.editor.page, s.editor.frame);
    int16_t& mode = frameMode(s, n);
    const int toggled = 1 - mode;
    // The two lowest modes a file can hold (-32768, -32767) have no 16-bit
    // opposite: they stay, rather than ending the run and the unsaved work
    // with "Overflow".
    if (toggled > INT16_MAX) return;
    // mode refers to the stored value, so the old one is copied before the write;
    // convertSlotLayout needs both.
    const int16_t oldMode = mode;
    mode = int16_t(toggled);
    convertSlotLayout(s, n, oldMode, mode);
    printPageLabel(m, s);
}

// Steps of 10 go as far as they can and always reprint; steps of 1 only within 0..63.
void adjustComponent(LimnerState& s, int16_t ColourSlot::*component, int step) {
    EditorState& e = s.editor;
    int16_t& c = colourSlot(s, e.currentSlot).*component;
    // From 58, a step of 10 stops at 63; at 63, a step of 1 leaves both the value and refresh
    // untouched.
    if (step == -10 || step == 10) {
        c = int16_t(std::clamp(c + step, 0, int(componentMax)));
        e.refresh = componentChanged;
    } else if (c + step >= 0 && c + step <= componentMax) {
        c = int16_t(c + step);
        e.refresh = componentChanged;
    }
}

void nextFrame(Machine& m, LimnerState& s) {
    EditorState& e = s.editor;
    // The old frame's box and pixels are dealt with before e.frame advances; the last frame is
    // followed by 0.
    drawFrameBox(m, e.frame, gridColour);
    storeCurrentFrame(m, s);
    e.frame = int16_t((e.frame + 1) % framesPerPage);
    e.refresh = redrawPage;
    drawFrameBox(m, e.frame, textColour);
}

void jumpToPage(Machine& m, LimnerState& s) {
    // Reads two characters, so page 7 can be typed as 07. A number out of range leaves the page as
    // it is.
    const int n = typedNumber(m, 2);
    if (n < 0 || n > lastPage) return;
    s.editor.page = int16_t(n);
    s.editor.refresh = redrawPage;
}

void replaceColour(Machine& m, LimnerState& s) {
    EditorState& e = s.editor;
    // The first press records the colour to replace and returns, so the menu can move to another
    // colour before the second press. With 5 recorded and 9 then selected, each 5 in the current
    // preview becomes 9.
    if (e.replacePending == 0) {
        e.replacePending = 1;
        e.replaceFrom = e.currentColour;
        printReplaceLabel(m, e.currentColour);
        return;
    }
    e.replacePending = 0;
    clearReplaceLabel(m);
    for (int16_t x = framePreviewLeft; x <= framePreviewRight; ++x)
        for (int16_t y = framePreviewTop(e.frame); y <= framePreviewBottom(e.frame); ++y)
            if (m.readPoint(x, y) == e.replaceFrom) m.plotPoint(x, y, e.currentColour);
    e.refresh = redrawPage;
    storeCurrentFrame(m, s);
}

void save(Machine& m, LimnerState& s) { saveEditorFiles(m, s); }

void stop(Machine& m, LimnerState&) { m.stopProgram(); }

using Command = void (*)(Machine&, LimnerState&);

struct KeyCommand {
    std::string_view key;
    Command command;
};

// The length is given because a key that starts with a zero byte would read as empty if taken as a
// C string.
constexpr std::string_view scanKey(const char (&twoBytes)[3]) { return {twoBytes, 2}; }

constexpr char upKey[] = {0, platform::keys::cursorUp, 0}, downKey[] = {0, platform::keys::cursorDown, 0},
               leftKey[] = {0, platform::keys::cursorLeft, 0}, rightKey[] = {0, platform::keys::cursorRight, 0},
               pageUpKey[] = {0, platform::keys::pageUp, 0}, pageDownKey[] = {0, platform::keys::pageDown, 0},
               homeKey[] = {0, platform::keys::home, 0}, endKey[] = {0, platform::keys::end, 0};
constexpr char escapeKey[] = {platform::keys::escape, 0};

// Binds component and step at compile time, so each combination is a plain function that fits the
// table. It changes state only; keyPass updates the palette and the menu.
template <int16_t ColourSlot::*component, int step>
void adjust(Machine&, LimnerState& s) {
    adjustComponent(s, component, step);
}

constexpr KeyCommand keyCommands[] = {
    {scanKey(upKey), [](Machine& m, LimnerState& s) { moveGridCursor(m, s, 0, -1); }},
    {scanKey(downKey), [](Machine& m, LimnerState& s) { moveGridCursor(m, s, 0, 1); }},
    {scanKey(leftKey), [](Machine& m, LimnerState& s) { moveGridCursor(m, s, -1, 0); }},
    {scanKey(rightKey), [](Machine& m, LimnerState& s) { moveGridCursor(m, s, 1, 0); }},
    {scanKey(pageUpKey), previousPage},
    {scanKey(pageDownKey), nextPage},
    {scanKey(homeKey), firstPage},
    {scanKey(endKey), finalPage},
    {" ", plotCursorPixel},
    {"8", menuUp},
    {"2", menuDown},
    {"4", switchMenuColumn},
    {"6", switchMenuColumn},
    {"P", copyFrameFromPreview},
    {"p", copyFrameFromPreview},
    {"M", copyFrameFromPage},
    {"m", copyFrameFromPage},
    {"G", animatePage},
    {"g", animatePage},
    {"T", toggleFrameMode},
    {"t", toggleFrameMode},
    {"Q", adjust<&ColourSlot::red, -10>},
    {"q", adjust<&ColourSlot::red, -10>},
    {"W", adjust<&ColourSlot::red, -1>},
    {"w", adjust<&ColourSlot::red, -1>},
    {"E", adjust<&ColourSlot::red, 1>},
    {"e", adjust<&ColourSlot::red, 1>},
    {"R", adjust<&ColourSlot::red, 10>},
    {"r", adjust<&ColourSlot::red, 10>},
    {"A", adjust<&ColourSlot::green, -10>},
    {"a", adjust<&ColourSlot::green, -10>},
    {"S", adjust<&ColourSlot::green, -1>},
    {"s", adjust<&ColourSlot::green, -1>},
    {"D", adjust<&ColourSlot::green, 1>},
    {"d", adjust<&ColourSlot::green, 1>},
    {"F", adjust<&ColourSlot::green, 10>},
    {"f", adjust<&ColourSlot::green, 10>},
    {"Z", adjust<&ColourSlot::blue, -10>},
    {"z", adjust<&ColourSlot::blue, -10>},
    {"X", adjust<&ColourSlot::blue, -1>},
    {"x", adjust<&ColourSlot::blue, -1>},
    {"C", adjust<&ColourSlot::blue, 1>},
    {"c", adjust<&ColourSlot::blue, 1>},
    {"V", adjust<&ColourSlot::blue, 10>},
    {"v", adjust<&ColourSlot::blue, 10>},
    {"+", nextFrame},
    {"J", jumpToPage},
    {"j", jumpToPage},
    {"I", replaceColour},
    {"i", replaceColour},
    {saveCharacter, save},
    {escapeKey, stop},
};

}  // namespace

KeyString pollWithBlink(Machine& m, EditorState& e) {
    for (;;) {
        KeyString key = m.pollKey();
        // The level is kept in e, so the blink carries on from one wait to the next. It turns on
        // equality with 63 and 0, so it must stay in that range and move by 1.
        e.blinkLevel = int16_t(e.blinkLevel + e.blinkStep);
        if (e.blinkLevel == blinkTop) {
            e.blinkStep = -1;
        } else if (e.blinkLevel == 0) {
            e.blinkStep = 1;
        }
        m.setPalette(cursorColour, 256 * e.blinkLevel + componentMax);  // red 63, green the level
        if (!key.empty()) return key;
    }
}

void selectMenuEntry(EditorState& e) {
    // Left rows 2 to 17 give colours 0 to 15 and rows 19 to 25 give 240 to 246; right rows 2 to 15
    // give 16 to 224 in steps of 16 and rows 18 to 25 give 247 to 254. None of these is 17 to 21
    // or 255, which the grid, the text and the cursor use.
    if (e.menuColumn == leftColumn && e.menuRow < miscHeadingRow) {
        e.currentColour = e.currentSlot = int16_t(e.menuRow - 2);
    } else if (e.menuColumn == leftColumn) {
        e.currentColour = int16_t(e.menuRow + 221);
        e.currentSlot = int16_t(e.menuRow + 11);
    } else if (e.menuRow < firstRightMiscRow - 1) {
        e.currentColour = int16_t(16 * e.menuRow - 16);
        e.currentSlot = int16_t(e.menuRow + 14);
    } else {
        e.currentColour = int16_t(e.menuRow + 229);
        e.currentSlot = int16_t(e.menuRow + 19);
    }
}

void runKeyCommand(Machine& m, LimnerState& s, const KeyString& key) {
    for (const KeyCommand& entry : keyCommands) {
        // keyPass passes e.lastKey by reference and animatePage overwrites it; returning at once
        // means it is not compared again.
        if (entry.key == key) return entry.command(m, s);
    }
}

void keyPass(Machine& m, LimnerState& s) {
    EditorState& e = s.editor;
    showMenuCursor(m, e, true);
    e.lastKey.clear();
    e.lastKey = pollWithBlink(m, e);
    // Erased before the command runs, since the command may move the menu position.
    showMenuCursor(m, e, false);
    runKeyCommand(m, s, e.lastKey);
    if (e.refresh == componentChanged) {
        // Slot 0 is the Black entry, which has no numbers in the menu.
        if (e.currentSlot > 0) {
            m.setPalette(e.currentColour, packedColour(colourSlot(s, e.currentSlot)));
            printMenuEntry(m, s, e.currentSlot);
            // printMenuEntry leaves another colour in force, and the menu cursor would be printed
            // in it.
            m.setTextColour(textColour);
        }
        e.refresh = nothingPending;
    }
    // Comes last, so the command and the repaint above use the entry chosen before this key, and
    // the next command finds the new one.
    selectMenuEntry(e);
}

void keyLoop(Machine& m, LimnerState& s) {
    do {
        keyPass(m, s);
    } while (s.editor.refresh != redrawPage);
}

}  // namespace limner
