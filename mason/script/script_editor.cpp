// The screen is drawn whole after each key or pointer event (53 × 22 cells
// of 6 × 9 pixels); the assembler runs once for each change of the text, and
// again when the cursor goes over into another script, whose warnings the
// status line then shows.
#include "mason/script/script_editor.h"

#include <algorithm>
#include <cstdio>

#include "mason/editing.h"
#include "mason/map_view.h"
#include "mason/modal_screens.h"
#include "mason/play_world.h"
#include "mason/screen_draw.h"
#include "mason/screen_keys.h"
#include "mason/script/box_preview.h"
#include "mason/script/narrow_text.h"
#include "mason/script/script_clipboard.h"
#include "mason/text_wrap.h"
#include "mason/world_folder.h"
#include "platform/cp437.h"
#include "platform/keys.h"

namespace mason {

namespace {

namespace keys = platform::keys;

constexpr int margin = 2;                                 // pixels left of the text: the refused lines' mark
constexpr int statusTop = scriptTextRows * narrowHeight;  // the two status rows below the text
constexpr int pageStep = scriptTextRows - 1;              // Page Up/Down keep one line of the page before
constexpr int tabWidth = 4;                               // Tab types blanks to the next multiple of 4
constexpr char findPrompt[] = "find: ";
// The longest text searched for: the prompt, the text and its cursor fill the status row.
constexpr size_t searchRoom = narrowColumns - (sizeof findPrompt - 1) - 1;
constexpr size_t messageRoom = 240;  // within the status message's room from start-up
constexpr char hint[] = "F1 help  F3 box  F4 all  F5 play  ^F find  Esc map";
constexpr char statusTitle[] = "The status line in full";
constexpr char noBlock[] = "no block: Ctrl+B marks one";
constexpr char notPasted[] = "not pasted from the clipboard: ";
constexpr char notFound[] = "not found";
constexpr char wrappedAround[] = "found from the start again";
constexpr char notPreviewable[] = "F3 shows the box of a showText or askChoice line";

// The playfield's colours are in the picture's colour table, so the screen
// takes the world palette's nearest entries that do not cycle.
uint8_t nearest(const MasonState& s, int red, int green, int blue) {
    int best = 1, bestDistance = INT32_MAX;
    for (int n = 1; n < fief::firstCycled; ++n) {
        const int dr = s.world.palette[n] - red, dg = s.world.palette[n + 256] - green,
                  db = s.world.palette[n + 512] - blue;
        if (const int d = dr * dr + dg * dg + db * db; d < bestDistance) {
            best = n;
            bestDistance = d;
        }
    }
    return uint8_t(best);
}

void chooseColours(const MasonState& s, ScriptEditor& ed) {
    ed.paper = s.darkColour;
    ed.ink = s.brightColour;
    ed.statusPaper = nearest(s, 8, 8, 24);
    ed.blockPaper = nearest(s, 12, 20, 44);
    ed.refusedMark = nearest(s, 63, 0, 0);
    constexpr int inks[8][3] = {
        {48, 48, 48},  // plain
        {24, 48, 63},  // mnemonic
        {63, 44, 16},  // number
        {24, 63, 24},  // name
        {63, 63, 24},  // text
        {63, 32, 63},  // label
        {34, 34, 34},  // comment
        {63, 16, 16},  // bad
    };
    for (int p = 0; p < 8; ++p) ed.paintInks[p] = nearest(s, inks[p][0], inks[p][1], inks[p][2]);
}

ScriptEditor& editorOf(MasonState& s) { return *s.scriptEditor; }

int cursorScript(const ScriptEditor& ed) { return scriptOfLine(ed.text.text(), ed.text.place().line); }

void refreshCheck(const MasonState& s, ScriptEditor& ed) {
    const int script = cursorScript(ed);
    if (ed.checkedVersion == ed.text.version() && ed.checkedScript == script) return;
    if (ed.checkedVersion != ed.text.version()) ed.names.gather(ed.text.text());
    checkScriptText(ed.text.text(), s, script, ed.check);
    ed.checkedVersion = ed.text.version();
    ed.checkedScript = script;
}

void keepCursorShown(ScriptEditor& ed) {
    const TextPlace p = ed.text.place();
    ed.top = std::clamp(ed.top, std::max(0, p.line - scriptTextRows + 1), p.line);
    ed.left = std::clamp(ed.left, std::max(0, p.column - narrowColumns + 1), p.column);
}

// The margin left of the row of cells at `y`.
void drawMargin(platform::Machine& m, int y, uint8_t colour) {
    box(m, 0, y, margin - 1, y + narrowHeight - 1, colour, platform::filledBoxKind);
}

// Page Up and Down move the view with the cursor, so that the cursor keeps
// its row, as far as the text goes: the view stops at its start, and at the
// page that ends with its last line (or where it already stands, if lower).
void turnPage(ScriptEditor& ed, int by) {
    TextBuffer& t = ed.text;
    if (by > 0)
        t.pageDown(by);
    else
        t.pageUp(-by);
    ed.top = std::clamp(ed.top + by, 0, std::max(ed.top, t.lineCount() - scriptTextRows));
}

void drawTextRow(platform::Machine& m, ScriptEditor& ed, int row) {
    const int n = ed.top + row, y = row * narrowHeight;
    const bool refused = n < int(ed.check.refused.size()) && ed.check.refused[size_t(n)];
    drawMargin(m, y, refused ? ed.refusedMark : ed.paper);
    const bool shown = n < ed.text.lineCount();
    const std::string_view line = shown ? ed.text.line(n) : std::string_view{};
    if (shown) paintLine(line, ed.names, ed.paints.data());
    const size_t start = shown ? ed.text.offsetOf({n, 0}) : 0;
    for (int c = 0; c < narrowColumns; ++c) {
        const size_t column = size_t(ed.left + c);
        const size_t offset = start + column;
        const bool inLine = column < line.size();
        uint8_t code = inLine ? uint8_t(line[column]) : ' ';
        if (code == '\t') code = ' ';
        uint8_t ink = inLine ? ed.paintInks[int(ed.paints[column])] : ed.ink;
        uint8_t paper = ed.paper;
        // The block, with one cell for each line end it takes in.
        if (shown && ed.text.hasBlock() && column <= line.size() && offset >= ed.text.blockBegin() &&
            offset < ed.text.blockEnd())
            paper = ed.blockPaper;
        if (shown && offset == ed.text.cursor() && column <= line.size()) {  // the cursor: the cell inverted
            ink = ed.paper;
            paper = ed.ink;
        }
        drawNarrowGlyph(m, margin + c * narrowWidth, y, code, ink, paper);
    }
}

// A status row: the bytes of `text` cut or filled with blanks to the width.
void drawStatusRow(platform::Machine& m, const ScriptEditor& ed, int row, std::string_view text) {
    char cells[narrowColumns];
    std::fill(std::begin(cells), std::end(cells), ' ');
    std::copy_n(text.begin(), std::min(text.size(), size_t(narrowColumns)), cells);
    const int y = statusTop + row * narrowHeight;
    drawMargin(m, y, ed.statusPaper);
    drawNarrowText(m, margin, y, {cells, sizeof cells}, ed.ink, ed.statusPaper);
}

// A status row of a message (UTF-8, as the libraries write them) in the
// screen's characters: the words that fit, "..." when there are more (F4
// shows them all).
void drawStatusMessage(platform::Machine& m, ScriptEditor& ed, int row, std::string_view utf8) {
    ed.shown.clear();
    platform::appendScreenText(ed.shown, utf8);
    if (ed.shown.size() > size_t(narrowColumns)) {
        ed.shown.resize(rowLength(ed.shown, narrowColumns - moreMark.size()));
        ed.shown += moreMark;
    }
    drawStatusRow(m, ed, row, ed.shown);
}

// The two status rows' messages: the cursor's place and the first error;
// the last command's message, else the script's warnings, else the keys.
struct StatusTexts {
    char first[256], second[256];
};
void composeStatus(const MasonState& s, const ScriptEditor& ed, StatusTexts& out) {
    const TextPlace p = ed.text.place();
    const ScriptCheck& c = ed.check;
    char* first = out.first;
    char* second = out.second;
    constexpr size_t room = sizeof out.first;
    int used = std::snprintf(first, room, "L%d C%d%s ", p.line + 1, p.column + 1,
                             scriptsEdited(s) ? " *" : "");  // *: not saved
    if (ed.checkedScript >= 0) used += std::snprintf(first + used, room - size_t(used), "script %d ", ed.checkedScript);
    if (c.firstErrorLine >= 0)
        std::snprintf(first + used, room - size_t(used), "| line %d: %s", c.firstErrorLine + 1, c.firstError.c_str());
    else
        std::snprintf(first + used, room - size_t(used), "| assembles");
    if (!s.message.empty())
        std::snprintf(second, room, "%s", s.message.c_str());
    else if (c.warningCount > 0)
        std::snprintf(second, room, "%d warning%s: line %d: %s", c.warningCount, c.warningCount == 1 ? "" : "s",
                      c.firstWarningLine + 1, c.firstWarning.c_str());
    else
        std::snprintf(second, room, "%s", hint);
}

void drawStatus(platform::Machine& m, const MasonState& s, ScriptEditor& ed) {
    StatusTexts texts;
    composeStatus(s, ed, texts);
    drawStatusMessage(m, ed, 0, texts.first);
    drawStatusMessage(m, ed, 1, texts.second);
}

// F4: both status rows whole, wrapped on a page of their own.
void showStatusWhole(platform::Machine& m, MasonState& s) {
    StatusTexts texts;
    composeStatus(s, editorOf(s), texts);
    if (std::string_view(texts.second) == hint)
        showList(m, s, statusTitle, {texts.first});
    else
        showList(m, s, statusTitle, {texts.first, "", texts.second});
}

void drawEditor(platform::Machine& m, const MasonState& s, ScriptEditor& ed) {
    for (int row = 0; row < scriptTextRows; ++row) drawTextRow(m, ed, row);
    drawStatus(m, s, ed);
    const int below = statusTop + 2 * narrowHeight;
    if (below < platform::screenHeight)
        box(m, 0, below, platform::screenWidth - 1, platform::screenHeight - 1, ed.statusPaper,
            platform::filledBoxKind);
}

void say(MasonState& s, Edit e, const char* nothing) {
    if (e == Edit::nothing && nothing) s.message.assign(nothing);
    if (e == Edit::full) {
        char why[80];
        std::snprintf(why, sizeof why, "refused: the text would pass %zu bytes", editorOf(s).text.capacity());
        s.message.assign(why);
    }
}

// A block copied or cut goes to the system's clipboard too.
void copyOut(platform::Machine& m, MasonState& s, Edit e) {
    say(s, e, noBlock);
    if (e != Edit::done) return;
    ScriptEditor& ed = editorOf(s);
    clipboardOf(ed.text.clipboard(), ed.copiedOut);
    m.writeClipboard(ed.copiedOut);
}

// The system's clipboard, its line ends made the text's own; the editor's
// own when the system's is empty (or there is none).
void pasteIn(platform::Machine& m, MasonState& s) {
    ScriptEditor& ed = editorOf(s);
    TextBuffer& t = ed.text;
    const size_t length = m.readClipboard(ed.clipboardIn);
    if (length == 0) return say(s, t.paste(), nothingCopied);
    if (length >= ed.clipboardIn.size()) return say(s, Edit::full, nullptr);
    const std::string_view text = t.text();
    const std::string_view lineEnd = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    if (!textOfClipboard({ed.clipboardIn.data(), length}, lineEnd, ed.pasted, ed.refusal)) {
        s.message.assign(notPasted);
        s.message += ed.refusal;
        return;
    }
    say(s, t.paste(ed.pasted), nothingCopied);
}

void typeTab(MasonState& s) {
    TextBuffer& t = editorOf(s).text;
    const int column = t.hasBlock() ? t.placeOf(t.blockBegin()).column : t.place().column;
    say(s, t.type(std::string_view("    ", size_t(tabWidth - column % tabWidth))), nullptr);
}

// The search text asked for on the status line. The last text searched for
// stands there selected: typing replaces it, Backspace clears it, any other
// key keeps it to be changed.
struct FindPrompt {
    platform::Text& search;
    bool selected;
    enum { asking, toFind, cancelled, closed } outcome = asking;
};

void findIt(FindPrompt& f, const Pressed&) { f.outcome = FindPrompt::toFind; }
void cancel(FindPrompt& f, const Pressed&) { f.outcome = FindPrompt::cancelled; }
void closedMeanwhile(FindPrompt& f, const Pressed&) { f.outcome = FindPrompt::closed; }
void eraseOne(FindPrompt& f, const Pressed&) {
    if (f.selected)
        f.search.clear();
    else if (!f.search.empty())
        f.search.pop_back();
}
void typeOne(FindPrompt& f, const Pressed& k) {
    if (f.selected) f.search.clear();
    if (f.search.size() < searchRoom) f.search.push_back(k.key[0]);
}

constexpr KeyCommand<FindPrompt> findKeys[] = {
    {{character(keys::enter)}, findIt, "find the text from the cursor on (from the start again after the end)"},
    {{character(keys::escape)}, cancel, "find nothing"},
    {{printableKeys}, typeOne, "type it (over the text selected)"},
    {{character(keys::backspace)}, eraseOne, "erase the last character (all of the text selected)"},
    {{windowClosed}, closedMeanwhile, "back to the map, which asks what to do with unsaved changes"},
};

// Ctrl+F asks for the text, Ctrl+G finds the last one again (or asks when
// there is none). False when the window was closed meanwhile.
bool askAndFind(platform::Machine& m, MasonState& s, bool ask) {
    ScriptEditor& ed = editorOf(s);
    if (ask || ed.search.empty()) {
        FindPrompt f{ed.search, !ed.search.empty()};
        while (f.outcome == FindPrompt::asking) {
            char prompt[80];
            std::snprintf(prompt, sizeof prompt, "%s%s_", findPrompt, ed.search.c_str());
            drawStatusRow(m, ed, 1, prompt);
            if (f.selected)
                drawNarrowText(m, margin + int(sizeof findPrompt - 1) * narrowWidth, statusTop + narrowHeight,
                               ed.search, ed.ink, ed.blockPaper);
            runKeyCommand<FindPrompt>(findKeys, f, waitKey(m, s));
            f.selected = false;
        }
        if (f.outcome == FindPrompt::closed) return false;
        if (f.outcome == FindPrompt::cancelled) return true;
    }
    switch (ed.text.find(ed.search)) {
        case Found::found: break;
        case Found::wrapped: s.message.assign(wrappedAround); break;
        case Found::none: s.message.assign(notFound); break;
    }
    return true;
}

void play(platform::Machine& m, MasonState& s) {
    const ScriptCheck& c = editorOf(s).check;
    if (c.firstErrorLine >= 0) {
        char why[messageRoom];
        std::snprintf(why, sizeof why, "not played: line %d: %s", c.firstErrorLine + 1, c.firstError.c_str());
        s.message.assign(why);
        return;
    }
    playTest(m, s, false);
}

void preview(platform::Machine& m, MasonState& s) {
    ScriptEditor& ed = editorOf(s);
    const int line = ed.text.place().line;
    if (previewable(ed.text.line(line)))
        previewBox(m, s, ed.text.text(), line);
    else
        s.message.assign(notPreviewable);
}

// Y or N on the status bar of the map.
struct AddQuestion {
    MasonState& s;
    std::optional<bool> add = std::nullopt;  // none when the window was closed
    bool answered = false;
};

void addIt(AddQuestion& q, const Pressed&) {
    q.s.message.clear();
    q.add = true;
    q.answered = true;
}
void addNothing(AddQuestion& q, const Pressed&) {
    q.s.message.clear();
    q.add = false;
    q.answered = true;
}
void closedMeanwhile(AddQuestion& q, const Pressed&) { q.answered = true; }

constexpr KeyCommand<AddQuestion> addKeys[] = {
    {{letter('y')}, addIt, "adds"},
    {{letter('n'), character(keys::escape)}, addNothing, "not"},
    {{windowClosed}, closedMeanwhile, "none: the map's leaving question follows"},
};

std::optional<bool> askToAddScript(platform::Machine& m, MasonState& s, int n) {
    char question[40];
    std::snprintf(question, sizeof question, "no script %d yet: add it? ", n);
    s.message.assign(question);
    appendHints<AddQuestion>(s.message, addKeys);
    redrawChanged(m, s);
    AddQuestion q{s};
    while (!q.answered) runKeyCommand<AddQuestion>(addKeys, q, waitKey(m, s));
    return q.add;
}

// Script n at the end of the text, in the text's own line ends, after a
// blank line: one that waits and speaks when the player bumps into it. The
// line of its `script n`, or -1 (and why in the message) when it does not fit.
int addScript(MasonState& s, int n) {
    TextBuffer& t = editorOf(s).text;
    const std::string_view text = t.text();
    const char* end = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    char added[400];
    const bool ended = text.empty() || text.back() == '\n';
    const int used = std::snprintf(added, sizeof added,
                                   "%s%sscript %d  # speaks when the player bumps into it%s"
                                   "    label 3%s"
                                   "    waitForSignal%s"
                                   "    goToLabel 3%s"
                                   "    label bump%s"
                                   "    showText \"Hello!\"%s"
                                   "    goToLabel 3%s",
                                   ended ? "" : end, text.empty() ? "" : end, n, end, end, end, end, end, end, end);
    t.unmark();
    t.moveTo({t.lineCount(), 0});
    t.end();
    const int line = t.lineCount() - 1 + (ended ? 0 : 1) + (text.empty() ? 0 : 1);
    const Edit e = t.type(std::string_view(added, size_t(used)));
    say(s, e, nullptr);
    return e == Edit::done ? line : -1;
}

struct ScriptScreen {
    platform::Machine& m;
    MasonState& s;
    ScriptEditor& ed;
    KeyOutcome outcome = KeyOutcome::stay;
};

void moveText(ScriptScreen& sc, const Pressed& k) {
    TextBuffer& t = sc.ed.text;
    const Step step = cursorStep(k.key);
    if (step.dy < 0) t.up();
    if (step.dy > 0) t.down();
    if (step.dx < 0) t.left();
    if (step.dx > 0) t.right();
}
void lineEnds(ScriptScreen& sc, const Pressed& k) { k.index == 0 ? sc.ed.text.home() : sc.ed.text.end(); }
void page(ScriptScreen& sc, const Pressed& k) { turnPage(sc.ed, k.index == 0 ? -pageStep : pageStep); }
void typeCharacter(ScriptScreen& sc, const Pressed& k) { say(sc.s, sc.ed.text.type(k.key), nullptr); }
void splitLine(ScriptScreen& sc, const Pressed&) { say(sc.s, sc.ed.text.enter(), nullptr); }
void erase(ScriptScreen& sc, const Pressed& k) {
    say(sc.s, k.index == 0 ? sc.ed.text.backspace() : sc.ed.text.del(), nullptr);
}
void tab(ScriptScreen& sc, const Pressed&) { typeTab(sc.s); }
void markBlock(ScriptScreen& sc, const Pressed&) {
    TextBuffer& t = sc.ed.text;
    if (t.marked())
        t.unmark();
    else
        t.mark();
}
void copy(ScriptScreen& sc, const Pressed&) { copyOut(sc.m, sc.s, sc.ed.text.copy()); }
void cut(ScriptScreen& sc, const Pressed&) { copyOut(sc.m, sc.s, sc.ed.text.cut()); }
void paste(ScriptScreen& sc, const Pressed&) { pasteIn(sc.m, sc.s); }
// An undone or redone step can take lines away from under the view: the view
// then comes back so far that the text fills the page again, rather than
// showing the text's last line alone at its top.
void fillPage(ScriptEditor& ed) { ed.top = std::min(ed.top, std::max(0, ed.text.lineCount() - scriptTextRows)); }
void undo(ScriptScreen& sc, const Pressed&) {
    say(sc.s, sc.ed.text.undo(), nothingToUndo);
    fillPage(sc.ed);
}
void redo(ScriptScreen& sc, const Pressed&) {
    say(sc.s, sc.ed.text.redo(), nothingToRedo);
    fillPage(sc.ed);
}
void find(ScriptScreen& sc, const Pressed& k) {
    if (!askAndFind(sc.m, sc.s, k.key[0] == keys::ctrl('F'))) sc.outcome = KeyOutcome::windowClosed;
}
void help(ScriptScreen& sc, const Pressed&) { showHelp(sc.m, sc.s, scriptHelp()); }
void saveAll(ScriptScreen& sc, const Pressed&) { saveAndSay(sc.m, sc.s); }
void previewLine(ScriptScreen& sc, const Pressed&) { preview(sc.m, sc.s); }
void statusWhole(ScriptScreen& sc, const Pressed&) { showStatusWhole(sc.m, sc.s); }
void playText(ScriptScreen& sc, const Pressed&) { play(sc.m, sc.s); }
void back(ScriptScreen& sc, const Pressed&) { sc.outcome = KeyOutcome::leave; }
void closed(ScriptScreen& sc, const Pressed&) { sc.outcome = KeyOutcome::windowClosed; }

constexpr KeyCommand<ScriptScreen> scriptKeys[] = {
    {{cursorKeys}, moveText, "move the text cursor"},
    {{scan(keys::home), scan(keys::end)}, lineEnds, "to the line's start, to its end"},
    {{scan(keys::pageUp), scan(keys::pageDown)}, page, "a page up, down"},
    {{printableKeys}, typeCharacter, "type it (over the block, when one is marked)"},
    {{character(keys::enter)}, splitLine, "split the line; the new one keeps the indentation"},
    {{character(keys::backspace), scan(keys::del)},
     erase,
     "erase before, at the cursor (the block, when one is marked); at a line's end they join two lines"},
    {{character(keys::tab)}, tab, "blanks to the next fourth column"},
    {{character(keys::ctrl('B'))},
     markBlock,
     "mark a block from the cursor (moving the cursor stretches it); again: drop the mark"},
    {{character(keys::ctrl('C'))}, copy, "copy the block (onto the system's clipboard too)"},
    {{character(keys::ctrl('X'))}, cut, "cut the block (onto the system's clipboard too)"},
    {{character(keys::ctrl('V'))}, paste, "paste the system's clipboard (the editor's own copy when it is empty)"},
    {{character(keys::ctrl('Z'))}, undo, "undo of the text: its own history, which the map's U and R do not reach"},
    {{character(keys::ctrl('Y'))}, redo, "redo of the text"},
    {{character(keys::ctrl('F'))},
     find,
     "find a text (typed on the status line: Enter finds it, Escape does not); it shows as a block until the "
     "cursor next moves, and the next Ctrl+F starts with it selected, so that typing replaces it"},
    {{character(keys::ctrl('G'))}, find, "find the text again"},
    {{functionKey(1)}, help, "these keys"},
    {{functionKey(2)},
     saveAll,
     "save the source (scripts.txt as edited too, errors or not) and, when check finds no error, the five world "
     "files"},
    {{functionKey(3)}, previewLine, "the dialogue box a showText or askChoice line opens"},
    {{functionKey(4)}, statusWhole, "the two status lines whole (a key goes back)"},
    {{functionKey(5)}, playText, "play the world in fief with the text as it is"},
    {{character(keys::escape)}, back, "back to the map"},
    {{windowClosed}, closed, "back to the map, which asks what to do with unsaved changes"},
};

constexpr PointerHelp scriptPointer[] = {
    {"click", "click (first button)", "put the text cursor there (past a line's end: at its end)"},
    {"drag", "drag (first button)", "mark a block from where the button went down"},
    {"2nd click", "click (second button)", "put the text cursor there, marking nothing"},
};

}  // namespace

// A UTF-8 character takes at most 3 bytes for one of the PC's, and the
// clipboard read may hold a text longer than fits: one byte more tells so.
ScriptEditor::ScriptEditor(TextBuffer& scripts)
    : text(scripts), paints(text.capacity()), clipboardIn(4 * text.capacity() + 1) {
    search.reserve(searchRoom + 1);
    shown.reserve(sizeof StatusTexts::first);
    pasted.reserve(2 * text.capacity());
    copiedOut.reserve(3 * text.capacity());
    refusal.reserve(messageRoom);
}

std::unique_ptr<ScriptEditor, DropScriptEditor> makeScriptEditor(TextBuffer& scripts) {
    return std::unique_ptr<ScriptEditor, DropScriptEditor>(new ScriptEditor(scripts));
}

void DropScriptEditor::operator()(ScriptEditor* e) const { delete e; }

std::optional<TextPlace> textPlaceAt(const MasonState& s, int x, int y) {
    if (y < 0 || y >= statusTop || x < 0 || x >= platform::screenWidth) return std::nullopt;
    const ScriptEditor& ed = *s.scriptEditor;
    return TextPlace{ed.top + y / narrowHeight, ed.left + std::max(0, x - margin) / narrowWidth};
}

KeyOutcome runScriptKey(platform::Machine& m, MasonState& s, const platform::KeyString& key) {
    const FoundKey<ScriptScreen> found = findKey<ScriptScreen>(scriptKeys, key);
    if (!found.command || found.command->run != statusWhole) s.message.clear();  // F4 shows the message
    if (!found.command) return KeyOutcome::stay;
    ScriptScreen screen{m, s, editorOf(s)};
    found.command->run(screen, {key, found.index});
    return screen.outcome;
}

ScreenHelp scriptHelp() { return screenHelp<ScriptScreen>("script editor", scriptKeys, scriptPointer); }
ScreenHelp findPromptHelp() { return screenHelp<FindPrompt>("find prompt", findKeys); }

void runScriptPointer(MasonState& s, const platform::PointerEvent& e) {
    using platform::PointerEvent;
    ScriptEditor& ed = editorOf(s);
    TextBuffer& t = ed.text;
    if (e.kind == PointerEvent::release) {
        if (e.button == platform::firstButton) ed.dragging = false;
        return;
    }
    if (e.kind == PointerEvent::press) {
        const std::optional<TextPlace> at = textPlaceAt(s, e.x, e.y);
        if (!at) return;
        t.unmark();
        t.moveTo(*at);
        ed.dragging = e.button == platform::firstButton;
        ed.dragFrom = t.cursor();
        return;
    }
    if (!ed.dragging || !(e.held & platform::firstButton)) return;
    // Dragged onto the status rows, the block goes on along the last text row.
    const std::optional<TextPlace> at = textPlaceAt(s, e.x, std::min<int>(e.y, statusTop - 1));
    if (!at) return;
    if (!t.marked()) {
        t.moveTo(t.placeOf(ed.dragFrom));
        t.mark();
    }
    t.moveTo(*at);
}

bool editScripts(platform::Machine& m, MasonState& s, int line) {
    ScriptEditor& ed = editorOf(s);
    if (!openScriptText(s)) return false;
    chooseColours(s, ed);
    if (line >= 0) {
        ed.text.unmark();
        ed.text.moveTo({line, 0});
        ed.top = line;
        ed.left = 0;
    }
    bool closed = false;
    for (;;) {
        refreshCheck(s, ed);
        keepCursorShown(ed);
        showChangedColours(m, s);
        drawEditor(m, s, ed);
        const Input in = waitInput(m, s);
        if (!in.key.empty()) {
            const KeyOutcome o = runScriptKey(m, s, in.key);
            if (o != KeyOutcome::stay) {
                closed = o == KeyOutcome::windowClosed;
                break;
            }
        }
        if (in.pointer) runScriptPointer(s, *in.pointer);
    }
    ed.dragging = false;
    // The model takes the scripts of the text as it stands (of a text that
    // does not assemble, the lines that do), so that the item list and the
    // map's notes see them; the check's own copy is made again at the
    // editor's next opening.
    if (ed.check.world) {
        std::swap(s.world.scripts, ed.check.world->scripts);
        s.scriptsAssemble = ed.check.assembles;
        ed.checkedScript = -2;
    }
    s.message.clear();
    redrawAll(m, s);
    return closed;
}

bool editScriptsFromMap(platform::Machine& m, MasonState& s) {
    if (!openScriptText(s)) return false;
    const Cell c = cellAt(s, s.cursorX, s.cursorY);
    int line = -1;
    if (c[0] == fief::actor) {
        line = scriptHeaderLine(editorOf(s).text.text(), c[2]);
        if (line < 0 && c[2] >= 1 && c[2] < fief::scriptCount) {
            const std::optional<bool> add = askToAddScript(m, s, c[2]);
            if (!add) return true;  // the window was closed meanwhile
            if (*add) line = addScript(s, c[2]);
        }
        if (line < 0 && s.message.empty()) {
            char why[64];
            std::snprintf(why, sizeof why, "no \"script %d\" in scripts.txt yet", c[2]);
            s.message.assign(why);
        }
    }
    return editScripts(m, s, line);
}

}  // namespace mason
