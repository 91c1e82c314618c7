// The screens' key tables: each key taken by one entry of its screen, the
// names the help shows, and docs/making-worlds.md's key tables, which must
// be the tables as they stand in the code.
#include "mason/screen_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "every_screen_help.h"
#include "platform/keys.h"

namespace {

namespace keys = platform::keys;
using mason::Keys;
using mason::ScreenHelp;

// Every key string a keyboard or a host can give: each one-byte key, and
// byte 0 with each scan code.
std::vector<platform::KeyString> everyKey() {
    std::vector<platform::KeyString> out;
    for (int c = 1; c < 256; ++c) out.push_back(keys::characterKey(char(c)));
    for (int code = 0; code < 256; ++code) out.push_back(keys::extendedKey(uint8_t(code)));
    return out;
}

bool takesAnyKey(const Keys& k) {
    for (const mason::Key key : k.key)
        if (key.kind == mason::Key::anyKey) return true;
    return false;
}

std::string shown(const platform::KeyString& key) {
    return keys::scanCodeOf(key) >= 0 ? "scan " + std::to_string(keys::scanCodeOf(key))
                                      : "character " + std::to_string(uint8_t(key[0]));
}

// Two entries taking one key would leave the second's help a lie; only the
// last "any other key" entry takes what the others leave.
TEST(ScreenKeys, EachKeyOfAScreenIsTakenByOneEntry) {
    for (const ScreenHelp& screen : mason_testing::everyHelp())
        for (const platform::KeyString& key : everyKey()) {
            std::vector<std::string> takers;
            for (const ScreenHelp::Line& line : screen.keys)
                if (!takesAnyKey(line.keys) && line.keys.indexOf(key) >= 0)
                    takers.push_back(mason::keyNames(line.keys, true));
            EXPECT_LE(takers.size(), 1u) << screen.name << ": " << shown(key) << " is taken by "
                                         << testing::PrintToString(takers);
        }
}

// Each entry names its keys and says what they do, in the help's key column;
// each screen that shows its help has F1 for it.
TEST(ScreenKeys, EveryEntryIsNamedAndToldInTheKeyColumn) {
    for (const ScreenHelp& screen : mason_testing::everyHelp()) {
        for (const ScreenHelp::Line& line : screen.keys) {
            const std::string names = mason::keyNames(line.keys, false);
            EXPECT_FALSE(names.empty()) << screen.name << ": an entry without keys: " << line.help;
            EXPECT_LT(names.size(), size_t(mason::helpKeyWidth)) << screen.name << ": " << names;
            EXPECT_FALSE(line.help.empty()) << screen.name << ": " << names;
        }
        for (const mason::PointerHelp& p : screen.pointer) EXPECT_LT(p.name.size(), size_t(mason::helpKeyWidth));
    }
    const platform::KeyString f1 = keys::extendedKey(keys::functionKeyScan(1));
    for (const ScreenHelp& screen : mason_testing::everyScreenHelp())
        EXPECT_TRUE(std::any_of(screen.keys.begin(), screen.keys.end(),
                                [&](const ScreenHelp::Line& line) { return line.keys.indexOf(f1) >= 0; }))
            << screen.name << " has no F1";
}

TEST(ScreenKeys, KeysAndTheirNames) {
    using namespace mason;
    struct Case {
        Keys keys;
        const char* shortNames;
        const char* fullNames;
        std::vector<platform::KeyString> taken, notTaken;
    };
    const Case cases[] = {
        {{letter('u'), character(keys::ctrl('Z'))}, "U ^Z", "U, Ctrl+Z", {"u", "U", "\x1a"}, {"y", "\x19", "z"}},
        {{scan(keys::pageUp), scan(keys::pageDown)},
         "PgUp PgDn",
         "Page Up, Page Down",
         {keys::extendedKey(keys::pageUp), keys::extendedKey(keys::pageDown)},
         {keys::extendedKey(keys::home), "I"}},
        {{character(' '), character('['), character(keys::backspace)},
         "Space [ Bksp",
         "space, [, Backspace",
         {" ", "[", "\b"},
         {"]"}},
        {{functionKey(1), functionKey(10), character(keys::escape), windowClosed},
         "F1 F10 Esc win closed",
         "F1, F10, Escape, the window closed",
         {keys::extendedKey(59), keys::extendedKey(68), "\x1b", keys::extendedKey(keys::closeRequestScan)},
         {keys::extendedKey(60), std::string(1, '\0')}},
        {{cursorKeys},
         "cursor",
         "cursor keys",
         {keys::extendedKey(keys::cursorUp), keys::extendedKey(keys::cursorLeft)},
         {keys::extendedKey(keys::home), "8"}},
        {{digitKeys}, "0-9", "0 … 9", {"0", "9"}, {"a", "/", ":"}},
        {{printableKeys}, "a char", "a character", {" ", "~", "\x82"}, {"\x7f", "\t", keys::extendedKey(0x20)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyNames(c.keys, false), c.shortNames);
        EXPECT_EQ(keyNames(c.keys, true), c.fullNames);
        for (const platform::KeyString& k : c.taken) EXPECT_GE(c.keys.indexOf(k), 0) << c.fullNames << ": " << shown(k);
        for (const platform::KeyString& k : c.notTaken)
            EXPECT_LT(c.keys.indexOf(k), 0) << c.fullNames << ": " << shown(k);
    }
    const Keys homeEnd{{scan(keys::home), scan(keys::end)}};
    EXPECT_EQ(homeEnd.indexOf(keys::extendedKey(keys::end)), 1);
}

// --- docs/making-worlds.md

std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(std::string(SOURCE_DIR) + "/" + path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The rows of the table under `heading` (the row after it is the rule), or
// nothing when there is no such table.
std::vector<std::string> docTable(const std::vector<std::string>& lines, const std::string& heading) {
    std::vector<std::string> rows;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != heading) continue;
        for (size_t r = i + 2; r < lines.size() && lines[r].starts_with("|"); ++r) rows.push_back(lines[r]);
        break;
    }
    return rows;
}

std::string asTable(const std::string& heading, const std::vector<std::string>& rows) {
    std::string out = heading + "\n|---|---|\n";
    for (const std::string& r : rows) out += r + "\n";
    return out;
}

// The docs' tables are the screens' own, row for row, in the table's order,
// so that a key added, dropped or told otherwise in the code shows here. On a
// difference the table as it should read is printed, to be pasted in.
TEST(ScreenKeys, TheDocsTablesAreTheScreensTables) {
    const std::vector<std::string> lines = linesOf("docs/making-worlds.md");
    ASSERT_FALSE(lines.empty()) << "docs/making-worlds.md not read";
    std::vector<std::string> headings;
    for (const ScreenHelp& screen : mason_testing::everyHelp()) {
        const std::string name(screen.name);
        std::vector<std::string> keyRows, pointerRows;
        for (const ScreenHelp::Line& line : screen.keys)
            keyRows.push_back("| " + mason::keyNames(line.keys, true) + " | " + std::string(line.help) + " |");
        for (const mason::PointerHelp& p : screen.pointer)
            pointerRows.push_back("| " + std::string(p.fullName) + " | " + std::string(p.help) + " |");
        const std::string keyHeading = "| " + name + " key | what it does |";
        const std::string pointerHeading = "| " + name + " pointer | what it does |";
        headings.insert(headings.end(), {keyHeading, pointerHeading});
        EXPECT_EQ(docTable(lines, keyHeading), keyRows) << "the docs' table should read:\n"
                                                        << asTable(keyHeading, keyRows);
        EXPECT_EQ(docTable(lines, pointerHeading), pointerRows) << "the docs' table should read:\n"
                                                                << asTable(pointerHeading, pointerRows);
    }
    // A table of a screen that is not there, or renamed, is not left to drift.
    for (const std::string& line : lines) {
        const bool keyTable = line.ends_with(" key | what it does |") || line.ends_with(" pointer | what it does |");
        if (keyTable) {
            EXPECT_TRUE(std::find(headings.begin(), headings.end(), line) != headings.end())
                << "a key table of no screen in the docs: " << line;
        }
    }
}

// The web page's short table of the map's keys names every key of the map
// (the window's closing is no key) and no other, each by its docs' name.
TEST(ScreenKeys, ThePagesMasonTableNamesTheMapsKeys) {
    const std::vector<std::string> page = linesOf("host/web/index.html");
    ASSERT_FALSE(page.empty()) << "host/web/index.html not read";
    std::set<std::string> named;
    bool inTable = false;
    const std::regex kbd("<kbd>([^<]*)</kbd>");
    for (const std::string& line : page) {
        if (line.find("<caption>mason") != std::string::npos) inTable = true;
        if (!inTable) continue;
        if (line.find("</table>") != std::string::npos) break;
        for (std::sregex_iterator k(line.begin(), line.end(), kbd), end; k != end; ++k) named.insert((*k)[1]);
    }
    std::set<std::string> keysOfMap;
    const ScreenHelp map = mason::mapHelp();
    for (const ScreenHelp::Line& line : map.keys)
        for (const mason::Key k : line.keys.key)
            if (k.kind != mason::Key::none && !(k.kind == mason::Key::scan && k.code == keys::closeRequestScan))
                keysOfMap.insert(mason::keyNames({{k}}, true));
    for (const mason::PointerHelp& p : map.pointer) keysOfMap.insert(std::string(p.name));
    EXPECT_EQ(named, keysOfMap);
}

}  // namespace
