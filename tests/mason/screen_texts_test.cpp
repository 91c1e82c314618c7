// Each of mason's screens drawn with its longest texts and largest numbers,
// and its text read back off the picture: every text whole (cut only at a
// blank, a cut marked "..."), none drawn over another, no UTF-8 byte shown as
// a glyph.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "mason/cell_form.h"
#include "mason/check_list.h"
#include "mason/editing.h"
#include "mason/item_list.h"
#include "mason/key_commands.h"
#include "mason/map_view.h"
#include "mason/modal_screens.h"
#include "mason/new_world.h"
#include "mason/paint/palette_editor.h"
#include "mason/paint/tile_painter.h"
#include "mason/screen_keys.h"
#include "mason/script/script_editor.h"
#include "mason/status_bar.h"
#include "mason/world_folder.h"
#include "platform/keys.h"
#include "support/scratch_directory.h"
#include "support/screen_cells.h"
#include "support/test_host.h"

namespace {

namespace keys = platform::keys;
using mason::Cell;

constexpr int columns = platform::textColumns;

struct Screens {
    testing_support::ScratchDirectory dir;
    testing_support::TestHost host;
    platform::Machine m{host, "MASON   "};
    std::unique_ptr<mason::MasonState> s = std::make_unique<mason::MasonState>();

    Screens() {
        testing::internal::CaptureStderr();
        EXPECT_TRUE(mason::openWorld(*s).errors.empty());
        testing::internal::GetCapturedStderr();
        m.setScreenMode(platform::graphicsMode);
        mason::showMap(m, *s);
        host.idleAllowed = 0;
    }
    // A modal screen run until it waits for a key the test does not give: the
    // picture is left as the screen drew it.
    template <class Screen>
    void drawn(Screen screen, std::vector<platform::KeyString> typed = {}) {
        host.keys.assign(typed.begin(), typed.end());
        EXPECT_THROW(screen(), platform::RunEnd);
    }
    std::string row(int r, int from = 1, int length = columns) const {
        return testing_support::screenCells(m.picture().data(), r, from, length);
    }
    // The rows' texts, trailing blanks dropped.
    std::vector<std::string> rows(int first, int last, int from = 1, int length = columns) const {
        std::vector<std::string> out;
        for (int r = first; r <= last; ++r) {
            std::string t = row(r, from, length);
            out.push_back(t.erase(t.find_last_not_of(' ') + 1));
        }
        return out;
    }
};

// The rows joined by blanks, as they read; a text cut only at its blanks
// reads back whole this way.
std::string joined(const std::vector<std::string>& rows) {
    std::string out;
    for (const std::string& r : rows)
        if (!r.empty()) out += (out.empty() ? "" : " ") + r;
    return out;
}

std::string words(const std::string& text) {  // blanks squeezed, as joined() gives them
    std::istringstream in(text);
    std::string out, w;
    while (in >> w) out += (out.empty() ? "" : " ") + w;
    return out;
}

// The status bar at the screen's foot (the cursor in the map's upper half):
// the largest numbers of the cell under the cursor and of the pen, every
// mode on, then long messages wrapped onto the second row, over the pen strip.
TEST(ScreenTexts, TheStatusBarHoldsTheLargestCellsAndWrapsMessagesAtBlanks) {
    Screens t;
    mason::MasonState& s = *t.s;
    const struct {
        const char* name;
        Cell cell, pen;
        std::string cellRow, penRow;  // as they read, from column 1 and from column 11 after the strip
    } cases[] = {
        {"a portal's exit",
         {fief::portal, 255, 32767, 19},
         {fief::portal, 255, 32767, 19},
         "(31,9) portal t255 32767 19",
         "1:portal t255 32767 19 D M s"},
        {"an actor",
         {fief::actor, 255, 255, 255},
         {fief::actor, 255, 255, 255},
         "(31,9) actor t255 script 255 255",
         "1:actor t255 255 255 D M s"},
        {"unused arguments at their extremes",
         {fief::barrier, 255, -32768, -32768},
         {fief::transform, 255, 11, 255},
         "(31,9) barrier t255 -32768 -32768",
         "1:transform t255 11 255 D M s"},
    };
    for (const auto& c : cases) {
        s.cursorX = 31;
        s.cursorY = 9;
        mason::changeCell(s, 31, 9, c.cell);
        s.pens[0] = c.pen;
        s.drawMode = true;
        s.markingBlock = true;
        s.cycling = false;
        s.message.clear();
        mason::redrawChanged(t.m, s);
        mason::redrawAll(t.m, s);
        EXPECT_EQ(t.rows(24, 24)[0].substr(0, c.cellRow.size()), c.cellRow) << c.name;
        EXPECT_EQ(t.rows(25, 25, 11, 30)[0], c.penRow) << c.name;
    }
    s.drawMode = s.markingBlock = false;
    s.cycling = true;
    s.pens[0] = {fief::floor, 1, 0, 0};
    mason::redrawAll(t.m, s);
    EXPECT_EQ(t.rows(25, 25, 11, 30)[0], "1:floor t1 0 0") << "the modes off";

    const std::string messages[] = {
        "Unsaved: Y save+leave, N leave, Esc stay",
        "scripts.txt:45: unknown operation \"showTxt\"",
        // once cut after its 70th byte, the last the two rows held: "showT"
        "preview: the text does not assemble: line 45: unknown operation \"showTxt\"",
        "play: scripts.txt:145: unknown operation \"showTxt\"",
        "saved the source; world files not written: 12 errors, L lists them",
        "not saved: scripts.txt: the folder may not be written (Permission denied)",
    };
    for (const std::string& message : messages) {
        s.message.assign(message);
        mason::redrawAll(t.m, s);
        EXPECT_EQ(message.size() <= size_t(columns) ? t.rows(24, 24)[0] : joined(t.rows(24, 25)), message);
    }
    // One longer than both rows: cut at a blank, the cut marked.
    s.message.assign("not saved: map.txt: " + std::string(8, 'w') +
                     " a text of so many words that the two rows "
                     "of the status bar cannot hold it whole, not even without the pen strip");
    mason::redrawAll(t.m, s);
    const std::string second = t.rows(25, 25)[0];
    EXPECT_TRUE(second.ends_with("...")) << second;
    EXPECT_EQ(words(s.message).substr(0, joined({t.rows(24, 24)[0], second}).size() - 3),
              joined({t.rows(24, 24)[0], second.substr(0, second.size() - 3)}));
}

// Library messages hold "…", "–" and "×": the screens show their ASCII
// stand-ins, never the UTF-8 bytes as PC glyphs.
TEST(ScreenTexts, LibraryCharactersShowAsTheScreensOwn) {
    Screens t;
    t.s->cursorY = 2;  // the bar at the foot
    t.s->message.assign("script N, with N 0 … 255");
    mason::moveStatusBar(*t.s);
    mason::redrawAll(t.m, *t.s);
    EXPECT_EQ(t.rows(24, 24)[0].substr(0, 26), "script N, with N 0 ... 255");
    t.drawn([&] { mason::showList(t.m, *t.s, "notes ×", {"cycles 224–231 are 160 × 160"}); });
    EXPECT_EQ(t.rows(1, 2), (std::vector<std::string>{"notes x", "cycles 224-231 are 160 x 160"}));
    // The help lines' own "−" and "…", on F1's page.
    t.drawn([&] { mason::editPalette(t.m, *t.s); }, {keys::extendedKey(keys::functionKeyScan(1))});
    bool shown = false;
    for (const std::string& row : t.rows(2, platform::textRows - 1))
        shown = shown || row.find("red -10, -1, +1, +10 (0 ...") != std::string::npos;
    EXPECT_TRUE(shown) << "the palette's F1 shows its red keys in the screen's own characters";
}

// The notes at open and L's findings wrap at blanks; the help's descriptions
// go on under their own column.
TEST(ScreenTexts, ListsWrapAtBlanks) {
    Screens t;
    const std::string note =
        "map.txt:12: warning: the portal at (4, 7) leads to (35, 2), which is not on the playfield; "
        "fief takes the player nowhere";
    t.drawn([&] { mason::showList(t.m, *t.s, "The world opened with these notes:", {note}); });
    const std::vector<std::string> shown = t.rows(2, 5);
    EXPECT_EQ(joined(shown), note);
    for (const std::string& r : shown) EXPECT_NE(r.front(), ' ') << "a row starting with a blank: " << r;

    t.drawn([&] { mason::showHelp(t.m, *t.s, mason::mapHelp()); });
    const std::vector<std::string> help = t.rows(2, 24);
    bool continued = false;
    for (size_t i = 1; i < help.size(); ++i)
        if (!help[i].empty() && help[i].starts_with(std::string(mason::helpKeyWidth, ' '))) continued = true;
    EXPECT_TRUE(continued) << "no help line goes on under its description's column";
}

// F1 on each screen shows that screen's own table, under its name, a page at
// a time: what the help says is what the dispatch reads.
TEST(ScreenTexts, F1OnEachScreenShowsItsOwnTable) {
    struct Case {
        const char* title;
        std::function<void(platform::Machine&, mason::MasonState&)> screen;
        mason::ScreenHelp (*help)();
    };
    const Case cases[] = {
        {"mason, the map: its keys",
         [](auto& m, auto& s) {
             for (;;) mason::runKey(m, s, mason::waitKey(m, s));
         },
         mason::mapHelp},
        {"mason, the cell form: its keys", mason::runCellForm, mason::cellFormHelp},
        {"mason, the tile picker: its keys", [](auto& m, auto& s) { mason::pickTile(m, s, 0); }, mason::tilePickerHelp},
        {"mason, the item list: its keys", mason::editItems, mason::itemListHelp},
        {"mason, the findings list: its keys",
         [](auto& m, auto& s) {
             mason::changeCell(s, 4, 3, {fief::actor, 6, 200, 1});  // a script nobody wrote: a finding
             mason::showFindings(m, s);
         },
         mason::findingsHelp},
        {"mason, the tile painter: its keys", [](auto& m, auto& s) { mason::paintTile(m, s, 3); }, mason::painterHelp},
        {"mason, the palette editor: its keys", mason::editPalette, mason::paletteHelp},
        {"mason, the script editor: its keys", [](auto& m, auto& s) { mason::editScripts(m, s); }, mason::scriptHelp},
    };
    const auto trimmed = [](std::string r) { return r.erase(r.find_last_not_of(' ') + 1); };
    const size_t page = platform::textRows - 2;
    for (const Case& c : cases) {
        Screens t;
        const std::vector<std::string> rows = mason::helpRows(c.help());
        t.drawn([&] { c.screen(t.m, *t.s); }, {keys::extendedKey(keys::functionKeyScan(1))});
        EXPECT_EQ(t.rows(1, 1)[0], c.title);
        std::vector<std::string> shown(page);
        for (size_t r = 0; r < page && r < rows.size(); ++r) shown[r] = trimmed(rows[r]);
        EXPECT_EQ(t.rows(2, platform::textRows - 1), shown) << c.title;
        if (rows.size() <= page) continue;
        t.drawn([&] { c.screen(t.m, *t.s); }, {keys::extendedKey(keys::functionKeyScan(1)), "x"});
        EXPECT_EQ(t.rows(2, 2)[0], trimmed(rows[page])) << c.title << ": a key turns the page";
    }
}

// The keys a word of a screen's own hints may name: each key string by its
// names on the help screen and in the docs ("Esc", "Escape", "^F", "PgUp").
std::map<std::string, platform::KeyString> keysByName() {
    std::map<std::string, platform::KeyString> byName;
    const auto add = [&](const mason::Keys& k, const platform::KeyString& key) {
        byName.emplace(mason::keyNames(k, false), key);
        byName.emplace(mason::keyNames(k, true), key);
    };
    for (int c = 1; c < 256; ++c) {
        const bool isLetter = std::isalpha(c) && c < 128;
        add({{isLetter ? mason::letter(char(std::tolower(c))) : mason::character(char(c))}},
            keys::characterKey(char(c)));
    }
    for (int code = 0; code < 256; ++code) add({{mason::scan(uint8_t(code))}}, keys::extendedKey(uint8_t(code)));
    add({{mason::cursorKeys}}, keys::extendedKey(keys::cursorUp));
    add({{mason::digitKeys}}, "0");
    return byName;
}

// The keys a hint names, word by word: a key's name, or a run of capitals
// ("QWER"); other words and numbers ("-10") name none.
std::vector<std::string> keyWords(const std::string& row, const std::map<std::string, platform::KeyString>& byName) {
    std::vector<std::string> out;
    std::istringstream in(row);
    for (std::string w; in >> w;) {
        while (!w.empty() && std::string_view("(").find(w.front()) != std::string_view::npos) w.erase(0, 1);
        while (w.size() > 1 && std::string_view(":;,.)").find(w.back()) != std::string_view::npos) w.pop_back();
        const bool number = w.find_first_not_of("-0123456789") == std::string::npos && w != "-";
        if (w.empty() || number) continue;
        if (byName.count(w)) {
            out.push_back(w);
        } else if (w.size() > 1 && std::all_of(w.begin(), w.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
            for (char c : w) out.push_back(std::string(1, c));
        }
    }
    return out;
}

// The hints a screen draws beside its work ("Space plot  Enter pick") name
// only keys of its own table, so that a key dropped from the table is not
// left advertised.
TEST(ScreenTexts, EachScreensHintsNameKeysOfItsTable) {
    struct Case {
        std::function<void(platform::Machine&, mason::MasonState&)> screen;
        mason::ScreenHelp (*help)();
        int firstRow, lastRow, column;
    };
    const Case cases[] = {
        {mason::runCellForm, mason::cellFormHelp, 23, 24, 1},  // the form below the cursor at the start
        {[](auto& m, auto& s) { mason::pickTile(m, s, 0); }, mason::tilePickerHelp, 1, 25, 21},
        {mason::editItems, mason::itemListHelp, 25, 25, 1},
        {[](auto& m, auto& s) {
             mason::changeCell(s, 4, 3, {fief::actor, 6, 200, 1});
             mason::showFindings(m, s);
         },
         mason::findingsHelp, 1, 1, 1},
        {[](auto& m, auto& s) { mason::paintTile(m, s, 3); }, mason::painterHelp, 21, 24, 1},
        {mason::editPalette, mason::paletteHelp, 21, 25, 21},
        {[](auto& m, auto&) { mason::askNewWorld(m); }, mason::newWorldHelp, 6, 14, 1},
    };
    const auto byName = keysByName();
    for (const Case& c : cases) {
        Screens t;
        const mason::ScreenHelp help = c.help();
        t.drawn([&] { c.screen(t.m, *t.s); });
        int named = 0;
        for (const std::string& row : t.rows(c.firstRow, c.lastRow, c.column, columns - c.column + 1))
            for (const std::string& word : keyWords(row, byName)) {
                ++named;
                const platform::KeyString& key = byName.at(word);
                EXPECT_TRUE(std::any_of(help.keys.begin(), help.keys.end(),
                                        [&](const mason::ScreenHelp::Line& l) { return l.keys.indexOf(key) >= 0; }))
                    << help.name << ": the hint \"" << row << "\" names " << word << ", which is not its key";
            }
        EXPECT_GT(named, 0) << help.name << ": no hint read";
    }
}

// L's list with findings longer than their rows, check's longest among them
// (a world with no exit): each row cut at a blank and marked, the chosen
// finding whole in the rows below, and the status bar's two rows blank, so
// that nothing reads on from it.
TEST(ScreenTexts, TheCheckListShowsTheChosenFindingWhole) {
    Screens t;
    mason::MasonState& s = *t.s;
    for (int x = 0; x < 8; ++x) mason::changeCell(s, x, 3, {fief::actor, 6, 200, 1});  // scripts that do not exist
    for (int x = 0; x < mason::columns; ++x)
        for (int y = 0; y < mason::rows; ++y)
            if (mason::cellAt(s, x, y)[0] == fief::portal) mason::changeCell(s, x, y, {fief::floor, 1, 0, 0});
    s.cursorY = 2;  // the bar at the screen's foot
    mason::redrawAll(t.m, s);
    const auto down = keys::extendedKey(keys::cursorDown);
    bool noExitShown = false;
    for (size_t chosen = 0; chosen < 3; ++chosen) {
        t.drawn([&] { mason::showFindings(t.m, s); }, std::vector<platform::KeyString>(chosen, down));
        const std::vector<std::string> listed = t.rows(2, 16);
        const std::string whole = joined(t.rows(17, 23));
        ASSERT_TRUE(listed[chosen].starts_with(">")) << chosen;
        std::string first = listed[chosen].substr(1);
        if (first.ends_with("...")) first.resize(first.size() - 3);
        EXPECT_TRUE(whole.starts_with(first)) << first << " | " << whole;
        EXPECT_FALSE(whole.ends_with("...")) << "check's findings fit whole: " << whole;
        EXPECT_EQ(t.rows(24, 25), (std::vector<std::string>{"", ""})) << "under: " << whole;
        noExitShown = noExitShown || whole.ends_with("so it ends only in game over or Escape");
    }
    EXPECT_TRUE(noExitShown) << "the longest finding, whole";
}

// The cell form at each kind's largest values, the longest meanings and the
// refusal of the largest number typed.
TEST(ScreenTexts, TheCellFormHoldsTheLargestValues) {
    const struct {
        Cell cell;
        std::vector<platform::KeyString> typed;
        std::vector<std::string> expected;  // rows that the form shows whole
    } cases[] = {
        {{fief::portal, 255, 32767, 19},
         {keys::extendedKey(keys::cursorDown), keys::extendedKey(keys::cursorDown), "9"},
         {">A 32767  column, 100 none, 101+ exit", "column, 100 none, 101+ exit: not 32768"}},
        {{fief::conveyor, 255, -31, -19},
         {},
         {" A -31  columns a frame (- left)", " B -19  rows a frame, when A is 0"}},
        {{fief::pushable, 255, 15, 255},
         {},
         {" A 15 ???? never pushed (1< 2^ 4v 8>)", "  a crate: pushed along in a row"}},
        {{fief::floor, 255, -32768, -32768}, {}, {" A -32768  not used", " B -32768  not used"}},
    };
    for (const auto& c : cases) {
        Screens t;
        t.s->cursorX = 3;
        t.s->cursorY = 15;  // the form over the upper half
        mason::changeCell(*t.s, 3, 15, c.cell);
        t.drawn([&] { mason::runCellForm(t.m, *t.s); }, c.typed);
        const std::vector<std::string> form = t.rows(1, 9);
        for (const std::string& e : c.expected)
            EXPECT_NE(std::find(form.begin(), form.end(), e), form.end()) << e << "\n" << joined(form);
    }
}

// The tile picker's count for a tile on every cell of the playfield.
TEST(ScreenTexts, TheTilePickerCountsEveryCell) {
    Screens t;
    for (int x = 0; x < mason::columns; ++x)
        for (int y = 0; y < mason::rows; ++y) mason::changeCell(*t.s, x, y, {fief::floor, 7, 0, 0});
    t.drawn([&] { mason::pickTile(t.m, *t.s, 7); });
    const std::vector<std::string> side = t.rows(1, 25, 21, 20);
    EXPECT_NE(std::find(side.begin(), side.end(), "used by 640 cells"), side.end()) << joined(side);
}

// The palette editor's panel reaches the screen's foot: its help is read
// whole there, and no status bar is drawn under or beside it.
TEST(ScreenTexts, ThePalettePanelIsNotDrawnOverTheStatusBar) {
    Screens t;
    t.s->cursorX = 3;
    t.s->cursorY = 2;  // the bar at the foot
    t.drawn([&] { mason::editPalette(t.m, *t.s); }, {"2", "5", "5"});
    EXPECT_EQ(
        t.rows(1, 1, 21, 20)[0], "colour 255: " + [&] {
            std::string rgb;
            for (int c = 0; c < 3; ++c) rgb += (c ? " " : "") + std::to_string(t.s->world.palette[255 + 256 * c]);
            return rgb;
        }());
    EXPECT_EQ(t.rows(24, 25, 21, 20), (std::vector<std::string>{"Space cycle U undo", "Y redo  Esc back"}));
    for (int r : {24, 25})
        EXPECT_EQ(t.row(r, 11, 10).find("1:"), std::string::npos) << "the status bar beside the panel: " << t.row(r);
}

// The painter at the largest numbers, with its message.
TEST(ScreenTexts, ThePainterHoldsItsLargestNumbers) {
    Screens t;
    t.drawn([&] { mason::paintTile(t.m, *t.s, 255); }, {"c", keys::characterKey(keys::enter)});
    EXPECT_EQ(t.rows(17, 17)[0].substr(0, 9), "tile 255 ");
    EXPECT_EQ(t.rows(19, 20), (std::vector<std::string>{"tile 255 copied onto tile 255", ""}));
}

}  // namespace
