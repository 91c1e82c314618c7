// The script editor's screen on the demo world: opened from the map, its
// keys and pointer, what it draws, and the edited text as save and play use it.
#include "mason/script/script_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "fief/source/world_check.h"
#include "fief/source/world_source.h"
#include "mason/editing.h"
#include "mason/modal_screens.h"
#include "mason/script/narrow_text.h"
#include "mason/world_folder.h"
#include "platform/keys.h"
#include "support/file_contents.h"
#include "support/narrow_cells.h"
#include "support/scratch_directory.h"
#include "support/test_host.h"

namespace {

namespace keys = platform::keys;
using mason::MasonState;
using mason::TextPlace;

std::string demoScripts(const MasonState& s) {
    const auto& b = s.source.at(fief_source::scriptSourceName);
    return {b.begin(), b.end()};
}

struct Demo {
    testing_support::ScratchDirectory dir;
    testing_support::TestHost host;
    platform::Machine m{host, "MASON   "};
    std::unique_ptr<MasonState> s = std::make_unique<MasonState>();
    mason::ScriptEditor& ed = *s->scriptEditor;

    Demo() {
        testing::internal::CaptureStderr();
        EXPECT_TRUE(mason::openWorld(*s).errors.empty());
        testing::internal::GetCapturedStderr();
        m.setScreenMode(platform::graphicsMode);
        host.idleAllowed = 0;
    }
    // The editor run on `typed` and then Escape.
    void edit(std::initializer_list<platform::KeyString> typed, int line = -1) {
        host.keys = typed;
        host.keys.push_back(keys::characterKey(keys::escape));
        EXPECT_FALSE(mason::editScripts(m, *s, line));
    }
    // The editor run on `typed`, its screen left as the last key made it.
    void editAndStay(std::initializer_list<platform::KeyString> typed) {
        host.keys = typed;
        EXPECT_THROW(mason::editScripts(m, *s, -1), platform::RunEnd);
    }
};

platform::KeyString chr(int c) { return keys::characterKey(char(c)); }
platform::KeyString ctrl(char letter) { return keys::characterKey(keys::ctrl(letter)); }
platform::KeyString scan(int code) { return keys::extendedKey(uint8_t(code)); }

TEST(ScriptEditor, FromTheMapAtTheActorsScriptElseWhereItWasLeft) {
    Demo d;
    const std::string text = demoScripts(*d.s);
    const int header = mason::scriptHeaderLine(text, 3);
    ASSERT_GT(header, 30);
    mason::changeCell(*d.s, 20, 10, {fief::actor, 6, 3, 1});
    mason::changeCell(*d.s, 21, 10, {fief::actor, 6, 200, 1});  // a script the text has no section for
    struct Case {
        int x, y;
        int line;  // where the cursor stands after the editor was left
    } cases[] = {
        {20, 10, header},
        {22, 10, header},  // no actor: where it was left
        {21, 10, header},  // no section for its script, and N to adding one: likewise
    };
    for (const Case& c : cases) {
        d.s->cursorX = c.x;
        d.s->cursorY = c.y;
        d.host.keys = {chr(keys::escape)};
        if (c.x == 21) d.host.keys.push_front(keys::characterKey('n'));
        EXPECT_FALSE(mason::editScriptsFromMap(d.m, *d.s));
        EXPECT_EQ(d.ed.text.place(), (TextPlace{c.line, 0})) << c.x;
        EXPECT_EQ(d.ed.top, c.line) << c.x;
    }
    d.ed.text.moveTo({5, 3});
    d.host.keys = {chr(keys::escape)};
    d.s->cursorX = 22;
    mason::editScriptsFromMap(d.m, *d.s);
    EXPECT_EQ(d.ed.text.place(), (TextPlace{5, 3}));
}

// S on an actor whose script is missing offers to add it: Y puts a short
// script at the text's end, in its own line ends, the cursor on its first
// line; it assembles, and check finds nothing in it. N adds nothing.
TEST(ScriptEditor, SOnAnActorWithoutAScriptAddsOneWhenAsked) {
    const struct {
        char answer;
        bool crlf;
        bool added;
    } cases[] = {{'y', false, true}, {'Y', true, true}, {'n', false, false}};
    for (const auto& c : cases) {
        Demo d;
        std::string text = demoScripts(*d.s);
        if (c.crlf) {
            std::string crlf;
            for (char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
            text = crlf;
            d.s->source[fief_source::scriptSourceName].assign(text.begin(), text.end());
        }
        // The actor last in fief's scan, so that the demo's actors keep their numbers.
        int x = mason::columns - 1, y = mason::rows - 1;
        while (mason::cellAt(*d.s, x, y)[0] != fief::floor)
            if (--y < 0) y = mason::rows - 1, --x;
        mason::changeCell(*d.s, x, y, {fief::actor, 6, 20, 1});
        d.s->cursorX = x;
        d.s->cursorY = y;
        d.host.keys = {keys::characterKey(c.answer), chr(keys::escape)};
        EXPECT_FALSE(mason::editScriptsFromMap(d.m, *d.s));
        const std::string edited(d.ed.text.text());
        if (!c.added) {
            EXPECT_EQ(edited, text);
            EXPECT_EQ(d.s->message, "");
            continue;
        }
        const int line = mason::scriptHeaderLine(edited, 20);
        ASSERT_GT(line, 0) << c.answer;
        EXPECT_EQ(d.ed.text.place(), (TextPlace{line, 0}));
        EXPECT_EQ(d.ed.text.line(line - 1), "");  // a blank line before it
        EXPECT_TRUE(edited.starts_with(text));
        const std::string added = edited.substr(text.size());
        EXPECT_EQ(added.find('\n') != std::string::npos && added.find("\r\n") != std::string::npos, c.crlf);
        EXPECT_NE(added.find("waitForSignal"), std::string::npos);
        EXPECT_NE(added.find("showText"), std::string::npos);
        EXPECT_NE(added.find('#'), std::string::npos);  // a comment says what it is
        const mason::EditedSource saved = mason::editedSource(*d.s);
        const fief_source::SourceCheck checked = fief_source::checkSource(saved.files);
        EXPECT_EQ(checked.findings.size(), 0u) << fief_source::formatFinding(checked.findings.front());
        EXPECT_FALSE(checked.world.scripts[20].empty());
        // Undone, the script goes; the view keeps a whole page of the text
        // and does not stand on its last line with nothing below.
        d.edit({ctrl('Z')});
        EXPECT_EQ(std::string(d.ed.text.text()), text);
        EXPECT_EQ(d.ed.top, d.ed.text.lineCount() - mason::scriptTextRows) << c.answer;
    }
}

TEST(ScriptEditor, TheEditedTextIsWhatSavingBuildsAndUndoingItAllLeavesNothingUnsaved) {
    Demo d;
    const std::string before = demoScripts(*d.s);
    d.edit({scan(keys::cursorDown), scan(keys::end), chr(keys::enter), keys::characterKey('#'), keys::characterKey('x'),
            chr(keys::tab), keys::characterKey('y'), scan(keys::del)});
    std::string expected = before;
    const size_t secondLineEnd = expected.find('\n', expected.find('\n') + 1);
    expected.insert(secondLineEnd, "\n#x  y");
    expected.erase(secondLineEnd + 6, 1);  // Delete at the line's end joined the next line to it
    EXPECT_EQ(mason::scriptsText(*d.s), expected);
    EXPECT_TRUE(mason::scriptsEdited(*d.s));
    EXPECT_FALSE(mason::unchanged(*d.s));
    const mason::EditedSource edited = mason::editedSource(*d.s);
    EXPECT_EQ(edited.refusal, "");
    const auto& file = edited.files.at(fief_source::scriptSourceName);
    EXPECT_EQ(std::string(file.begin(), file.end()), expected);
    EXPECT_EQ(d.s->source.at(fief_source::scriptSourceName), std::vector<uint8_t>(before.begin(), before.end()));

    d.edit({ctrl('Z'), ctrl('Z'), ctrl('Z'), ctrl('Z'), ctrl('Z'), ctrl('Z'), ctrl('Z')});  // every step back
    EXPECT_EQ(mason::scriptsText(*d.s), before);
    EXPECT_TRUE(mason::unchanged(*d.s));
    d.edit({ctrl('Y')});
    EXPECT_TRUE(mason::scriptsEdited(*d.s));
}

TEST(ScriptEditor, LeftItsScriptsAreTheWorldsFromThenAsFarAsTheyAssemble) {
    Demo d;
    const std::string text = demoScripts(*d.s);
    const fief_source::Bytes before = d.s->world.scripts[3];
    ASSERT_FALSE(before.empty());
    d.edit({scan(keys::cursorDown), keys::characterKey('s'), keys::characterKey('t'), keys::characterKey('e'),
            keys::characterKey('p'), keys::characterKey('U'), keys::characterKey('p'), chr(keys::enter)},
           mason::scriptHeaderLine(text, 3));
    const fief_source::Bytes edited = d.s->world.scripts[3];
    ASSERT_GT(edited.size(), before.size());  // one operation more before the rest
    EXPECT_TRUE(std::equal(before.begin(), before.end(), edited.end() - std::ptrdiff_t(before.size())));
    d.edit({});  // opened and left again without a change: the same scripts
    EXPECT_EQ(d.s->world.scripts[3], edited);
    EXPECT_TRUE(d.s->scriptsAssemble);
    // A text that does not assemble gives the lines that do: the line made
    // "?…" is left out of script 3, whose stepUp stays.
    d.edit({keys::characterKey('?')});
    EXPECT_FALSE(d.s->scriptsAssemble);
    const fief_source::Bytes partial = d.s->world.scripts[3];
    ASSERT_FALSE(partial.empty());
    EXPECT_LT(partial.size(), edited.size());
    EXPECT_EQ(partial.front(), edited.front());
    d.edit({chr(keys::backspace)});  // mended
    EXPECT_TRUE(d.s->scriptsAssemble);
    EXPECT_EQ(d.s->world.scripts[3], edited);
}

TEST(ScriptEditor, TheKeysThatLeaveRefuseOrAsk) {
    Demo d;
    d.edit({});
    const auto run = [&](const platform::KeyString& key) { return mason::runScriptKey(d.m, *d.s, key); };
    EXPECT_EQ(run(chr(keys::escape)), mason::KeyOutcome::leave);
    EXPECT_EQ(run(scan(keys::closeRequestScan)), mason::KeyOutcome::windowClosed);
    d.host.keys = {keys::characterKey('a'), scan(keys::closeRequestScan)};
    EXPECT_EQ(run(ctrl('F')), mason::KeyOutcome::windowClosed);  // closed while Ctrl+F asks for the text
    d.host.keys = {keys::characterKey('x'), keys::characterKey('y'), chr(keys::enter)};
    EXPECT_EQ(run(ctrl('F')), mason::KeyOutcome::stay);
    EXPECT_EQ(d.s->message, "not found");
    EXPECT_EQ(run(ctrl('C')), mason::KeyOutcome::stay);  // Ctrl+C with no block
    EXPECT_EQ(d.s->message, "no block: Ctrl+B marks one");
    run(scan(keys::functionKeyScan(3)));  // line 1 is a comment
    EXPECT_EQ(d.s->message, "F3 shows the box of a showText or askChoice line");
    d.edit({keys::characterKey('q')});  // "q# The demo…": a word outside any script
    run(scan(keys::functionKeyScan(5)));
    EXPECT_TRUE(d.s->message.starts_with("not played: line 1: ")) << d.s->message;
}

// A text that does not assemble is the author's work all the same: F2 in
// the editor saves it as typed and writes no world files, saying so, and
// once it is mended F2 writes them; Y at the leaving question saves it too.
TEST(ScriptEditor, F2SavesATextThatDoesNotAssembleAndWritesNoWorldFiles) {
    Demo d;
    const std::string text = demoScripts(*d.s);
    const platform::KeyString f2 = scan(keys::functionKeyScan(2));
    d.editAndStay({keys::characterKey('q'), f2});  // "q# The demo…": a word outside any script
    EXPECT_EQ(d.s->message, "saved the source; world files not written: 1 error, L lists it");
    EXPECT_EQ(testing_support::contentsOf("scripts.txt"), "q" + text);
    EXPECT_FALSE(std::filesystem::exists("WORLD.SCR"));
    EXPECT_EQ(d.s->checkErrors, 1);

    d.edit({chr(keys::backspace), f2});
    EXPECT_EQ(testing_support::contentsOf("scripts.txt"), text);
    EXPECT_TRUE(std::filesystem::exists("WORLD.SCR"));
    EXPECT_EQ(d.s->checkErrors, 0);

    d.edit({keys::characterKey('q')});
    d.host.keys = {"y"};
    EXPECT_TRUE(mason::askToLeave(d.m, *d.s));
    EXPECT_EQ(testing_support::contentsOf("scripts.txt"), "q" + text);
    EXPECT_TRUE(mason::unchanged(*d.s));
}

TEST(ScriptEditor, TheSearchTextAndItsCursorStayWithinTheStatusRow) {
    Demo d;
    d.host.keys = {ctrl('F')};  // Ctrl+F, then more than the row holds
    for (int i = 0; i < mason::narrowColumns; ++i) d.host.keys.push_back(keys::characterKey('a'));
    EXPECT_THROW(mason::editScripts(d.m, *d.s, -1), platform::RunEnd);
    const std::string row = testing_support::narrowCells(
        d.m.picture().data(), 2, (mason::scriptTextRows + 1) * mason::narrowHeight, mason::narrowColumns);
    EXPECT_EQ(row, "find: " + std::string(mason::narrowColumns - 7, 'a') + "_");
}

// Ctrl+V pastes the system's clipboard, its line ends the text's own and its
// characters the PC's, or refuses what the text cannot hold (saying so and
// changing nothing); with nothing there it pastes the editor's own block.
TEST(ScriptEditor, PasteTakesTheSystemsClipboardInTheTextsOwnBytes) {
    const struct {
        std::string clipboard;
        std::string inserted;  // at the text's start; empty: refused
        std::string message;
    } cases[] = {
        {"say 1\r\nsay 2\rsay 3\n", "say 1\nsay 2\nsay 3\n", ""},
        {"\"Caf\xC3\xA9\"\t\xE2\x96\x91", "\"Caf\x82\"\t\xB0", ""},  // é and ░ are the PC's 130 and 176
        {"price \xE2\x82\xAC", "", "not pasted from the clipboard: it holds U+20AC, which scripts.txt cannot hold"},
        {"a\x01", "", "not pasted from the clipboard: it holds U+0001, which scripts.txt cannot hold"},
        {"\xFF", "", "not pasted from the clipboard: its text is not UTF-8"},
        {"", "", "nothing copied yet"},
    };
    for (const auto& c : cases) {
        Demo d;
        d.host.clipboard = c.clipboard;
        d.host.keys = {ctrl('V'), chr(keys::escape)};
        d.m.takeClipboard();
        const std::string before = demoScripts(*d.s);
        EXPECT_FALSE(mason::editScripts(d.m, *d.s, 0));
        EXPECT_EQ(std::string(d.ed.text.text()), c.inserted + before) << c.clipboard;
    }
    // The message, as the status line showed it before Escape.
    for (const auto& c : cases) {
        Demo d;
        d.host.clipboard = c.clipboard;
        d.m.takeClipboard();
        d.edit({});
        mason::runScriptKey(d.m, *d.s, ctrl('V'));
        EXPECT_EQ(d.s->message, c.message) << c.clipboard;
    }
}

// Ctrl+C and Ctrl+X put the block on the system's clipboard as UTF-8.
TEST(ScriptEditor, CopyAndCutPutTheBlockOnTheSystemsClipboard) {
    Demo d;
    d.m.takeClipboard();
    d.edit({});
    mason::TextBuffer& t = d.ed.text;
    t.moveTo({0, 0});
    t.type("\x82\tok\n");
    t.moveTo({0, 0});
    t.mark();
    t.down();
    mason::runScriptKey(d.m, *d.s, ctrl('C'));
    EXPECT_EQ(d.host.clipboard, "\xC3\xA9\tok\n");
    t.moveTo({0, 1});
    t.mark();
    t.right();
    mason::runScriptKey(d.m, *d.s, ctrl('X'));
    EXPECT_EQ(d.host.clipboard, "\t");
    EXPECT_EQ(t.line(0), "\x82ok");
}

// A new Ctrl+F shows the last text searched for selected: typing replaces
// it, Backspace clears it, a cursor key keeps it to be added to.
TEST(ScriptEditor, ANewFindStartsWithTheLastTextSelected) {
    const struct {
        std::vector<platform::KeyString> second;  // typed at the second prompt
        const char* search;
    } cases[] = {
        {{keys::characterKey('s')}, "s"},
        {{chr(keys::backspace)}, ""},
        {{chr(keys::backspace), keys::characterKey('b')}, "b"},
        {{scan(keys::end), keys::characterKey('!')}, "Hello!"},
        {{}, "Hello"},
    };
    for (const auto& c : cases) {
        Demo d;
        d.host.keys = {ctrl('F')};
        for (char ch : std::string("Hello")) d.host.keys.push_back(keys::characterKey(ch));
        d.host.keys.push_back(chr(keys::enter));
        d.host.keys.push_back(ctrl('F'));
        for (const platform::KeyString& k : c.second) d.host.keys.push_back(k);
        d.host.keys.push_back(chr(keys::escape));  // the prompt left
        d.host.keys.push_back(chr(keys::escape));  // the editor left
        EXPECT_FALSE(mason::editScripts(d.m, *d.s, -1));
        EXPECT_EQ(d.ed.search, c.search);
    }
}

TEST(ScriptEditor, TheRefusedLineIsMarkedAndTheCursorAndBlockShown) {
    Demo d;
    d.editAndStay({scan(keys::cursorDown), scan(keys::cursorDown), keys::characterKey('q'), ctrl('B'),
                   scan(keys::cursorRight), scan(keys::cursorRight)});
    const auto pixel = [&](int x, int y) { return d.m.picture()[y * platform::screenWidth + x]; };
    const int row2 = 2 * mason::narrowHeight;  // the third line's row
    EXPECT_EQ(pixel(0, row2 + 4), d.ed.refusedMark);
    EXPECT_EQ(pixel(0, 4), d.ed.paper);  // the first line is a comment, as written
    EXPECT_NE(d.ed.refusedMark, d.ed.paper);
    EXPECT_EQ(d.ed.check.firstErrorLine, 2);
    // The block covers columns 1 and 2 of that line; the cursor at column 3
    // is the cell inverted (its blank paper the ink's colour).
    const auto cellPaper = [&](int column, int row) {
        return pixel(2 + column * mason::narrowWidth + mason::narrowWidth - 1, row * mason::narrowHeight + 8);
    };
    EXPECT_EQ(cellPaper(0, 2), d.ed.paper);
    EXPECT_EQ(cellPaper(1, 2), d.ed.blockPaper);
    EXPECT_EQ(cellPaper(2, 2), d.ed.blockPaper);
    EXPECT_EQ(cellPaper(3, 2), d.ed.ink);
}

TEST(ScriptEditor, ALongLineScrollsSidewaysWithTheCursor) {
    Demo d;
    const std::string first = demoScripts(*d.s).substr(0, demoScripts(*d.s).find('\n'));
    ASSERT_GT(first.size(), size_t(mason::narrowColumns));
    d.editAndStay({scan(keys::end)});
    EXPECT_EQ(d.ed.left, int(first.size()) - mason::narrowColumns + 1);
    // The line's end is the last column: the cursor's cell there, inverted.
    const auto paperAt = [&](int column) {
        return d.m.picture()[8 * platform::screenWidth + 2 + column * mason::narrowWidth + mason::narrowWidth - 1];
    };
    EXPECT_EQ(paperAt(mason::narrowColumns - 1), d.ed.ink);
    EXPECT_EQ(paperAt(mason::narrowColumns - 2), d.ed.paper);
    d.editAndStay({scan(keys::home)});
    EXPECT_EQ(d.ed.left, 0);
}

// Page Down and Page Up turn the page: the view and the cursor move by a
// page less one line, the cursor keeping its row, and the view stops at the
// text's ends.
TEST(ScriptEditor, PageKeysTurnTheViewWithTheCursor) {
    Demo d;
    std::string text;
    for (int n = 0; n < 50; ++n) text += "# line " + std::to_string(n) + "\n";  // 51 lines, the last empty
    d.s->source[fief_source::scriptSourceName].assign(text.begin(), text.end());
    const int page = mason::scriptTextRows - 1, lastTop = 51 - mason::scriptTextRows;
    const platform::KeyString down = scan(keys::pageDown), up = scan(keys::pageUp);
    struct Case {
        std::vector<platform::KeyString> keys;
        int top, line;
    } cases[] = {
        {{scan(keys::cursorDown), down}, page, page + 1},
        {{down, down}, lastTop, 2 * page},  // the view no further than the last page
        {{down, down, down}, lastTop, 50},  // the cursor to the last line
        {{down, down, up}, lastTop - page, page},
        {{down, scan(keys::cursorDown), up, up}, 0, 0},
    };
    for (const Case& c : cases) {
        d.host.keys.assign(c.keys.begin(), c.keys.end());
        d.host.keys.push_back(chr(keys::escape));
        EXPECT_FALSE(mason::editScripts(d.m, *d.s, 0));
        EXPECT_EQ(d.ed.top, c.top) << c.keys.size();
        EXPECT_EQ(d.ed.text.place().line, c.line) << c.keys.size();
    }
}

TEST(ScriptEditor, AScriptsTextBeyondItsCapacityIsNotOpenedAndKeptAsItIs) {
    Demo d;
    std::string huge = demoScripts(*d.s);
    huge.resize(d.ed.text.capacity() + 1, '#');
    d.s->source[fief_source::scriptSourceName].assign(huge.begin(), huge.end());
    d.host.keys = {chr(keys::escape)};
    EXPECT_FALSE(mason::editScriptsFromMap(d.m, *d.s));
    EXPECT_EQ(d.s->message, "scripts.txt is 262145 bytes: the script editor holds 262144");
    EXPECT_FALSE(d.s->scriptTextOpened);
    EXPECT_EQ(d.host.keys.size(), 1u);  // no key was read: the map goes on
    EXPECT_EQ(mason::scriptsText(*d.s), huge);
    EXPECT_FALSE(mason::scriptsEdited(*d.s));
}

TEST(ScriptEditor, PicturePointsToTextPlaces) {
    Demo d;
    d.edit({});
    d.ed.top = 5;
    d.ed.left = 3;
    struct Case {
        int x, y;
        std::optional<TextPlace> place;
    } cases[] = {
        {0, 0, TextPlace{5, 3}},  // the margin counts as the first column
        {2, 0, TextPlace{5, 3}},           {7, 8, TextPlace{5, 3}},  {8, 9, TextPlace{6, 4}},
        {319, 179, TextPlace{24, 3 + 52}}, {100, 180, std::nullopt},  // the status rows
        {100, 199, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(mason::textPlaceAt(*d.s, c.x, c.y), c.place) << c.x << "," << c.y;
}

TEST(ScriptEditor, AClickPlacesTheCursorAndADragMarksABlock) {
    using platform::PointerEvent;
    const auto at = [](int column, int row) {
        return std::pair{int16_t(2 + column * mason::narrowWidth + 3), int16_t(row * mason::narrowHeight + 4)};
    };
    const auto event = [&](PointerEvent::Kind kind, std::pair<int16_t, int16_t> p, uint8_t button = 1) {
        const uint8_t held = kind == PointerEvent::release ? 0 : button;
        return PointerEvent{kind, kind == PointerEvent::move ? uint8_t(0) : button, held, p.first, p.second};
    };
    Demo d;
    d.edit({});
    mason::TextBuffer& t = d.ed.text;
    const auto offset = [&](int line, int column) { return t.offsetOf({line, column}); };

    mason::runScriptPointer(*d.s, event(PointerEvent::press, at(4, 1)));
    mason::runScriptPointer(*d.s, event(PointerEvent::release, at(4, 1)));
    EXPECT_EQ(t.cursor(), offset(1, 4));
    EXPECT_FALSE(t.hasBlock());

    mason::runScriptPointer(*d.s, event(PointerEvent::press, at(10, 2)));
    mason::runScriptPointer(*d.s, event(PointerEvent::move, at(12, 2)));
    mason::runScriptPointer(*d.s, event(PointerEvent::move, at(2, 1)));  // back above where it started
    mason::runScriptPointer(*d.s, event(PointerEvent::release, at(2, 1)));
    EXPECT_EQ(t.blockBegin(), offset(1, 2));
    EXPECT_EQ(t.blockEnd(), offset(2, 10));
    mason::runScriptPointer(*d.s, event(PointerEvent::move, at(20, 3)));  // no button: nothing
    EXPECT_EQ(t.cursor(), offset(1, 2));

    mason::runScriptPointer(*d.s, event(PointerEvent::press, at(0, 0)));
    mason::runScriptPointer(*d.s, event(PointerEvent::move, {40, 195}));  // onto the status rows
    EXPECT_EQ(t.blockBegin(), 0u);
    EXPECT_EQ(t.blockEnd(), offset(mason::scriptTextRows - 1, 6));

    mason::runScriptPointer(*d.s, event(PointerEvent::press, at(3, 0), platform::secondButton));
    mason::runScriptPointer(*d.s, event(PointerEvent::move, at(8, 0), platform::secondButton));
    EXPECT_EQ(t.cursor(), offset(0, 3));  // the second button places the cursor, draws no block
    EXPECT_FALSE(t.hasBlock());
}

}  // namespace
