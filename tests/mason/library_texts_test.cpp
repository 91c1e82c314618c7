// The texts mason shows that it did not read from a world (the world readers'
// faults, the assembler's, check's findings, mason's own texts) reach the
// screen as code page 437: each character either its code page byte or an
// ASCII stand-in, never a UTF-8 byte drawn as a glyph, never a "?" for a
// character the conversion does not know.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "every_screen_help.h"
#include "fief/source/world_check.h"
#include "fief/source/world_source_fixture.h"
#include "mason/kind_notes.h"
#include "platform/cp437.h"
#include "platform/png_image.h"

namespace {

namespace fs = std::filesystem;
using namespace world_testing;

// What is wrong with `utf8` as the screen shows it: a byte above 127 that is
// not the code page byte of one of the message's own characters, or a "?"
// the message did not hold. Empty when nothing is.
std::string screenFault(const std::string& utf8) {
    const std::string shown = platform::screenText(utf8);
    std::vector<int> intended;
    for (size_t i = 0; i < utf8.size();) intended.push_back(platform::unicodeToCp437(platform::nextCodePoint(utf8, i)));
    for (unsigned char c : shown)
        if (c > 127 && std::find(intended.begin(), intended.end(), int(c)) == intended.end())
            return "byte " + std::to_string(c) + " in \"" + shown + "\"";
    if (std::count(shown.begin(), shown.end(), '?') != std::count(utf8.begin(), utf8.end(), '?'))
        return "a character without a stand-in in \"" + shown + "\"";
    return "";
}

bool hasNonAscii(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return uint8_t(c) > 127; });
}

std::vector<std::string> messagesOf(const SourceCheck& c) {
    std::vector<std::string> out;
    for (const Finding& f : c.findings) out.push_back(formatFinding(f));
    return out;
}

// Faulty sources that give the readers', the assembler's and check's
// messages with characters beyond ASCII ("0 … 255", "224–231", "160 × 160").
TEST(LibraryTexts, ReadersAssemblerAndCheckMessagesReachTheScreenAsItsOwn) {
    const WorldModel plain = plainWorld();
    std::vector<SourceFiles> sources = {
        withFile(plain, "scripts.txt", "script 300\n    stepUp\nscript 1\n    goToLabel 999\n    jump\n"),
        withFile(plain, "scripts.txt", "script 1 2\n    setCell 40 50 wall 2 0 0\n"),
        withFile(plain, "items.txt", "x 1\n300 2\n1 70000\n"),
    };
    {
        std::string map = textOf(emitSource(plain).at("map.txt"));
        map.insert(map.find("\n#") + 1, "\"Q\" floor 1 99999 0\n");
        sources.push_back(withFile(plain, "map.txt", map));
    }
    {  // a sheet of 16 × 16 pixels, not 160 × 160
        const std::vector<uint8_t> pixels(16 * 16, 1);
        const std::vector<platform::PngColour> colours(256);
        SourceFiles files = emitSource(plain);
        files["tiles.png"] = platform::encodeIndexedPng(16, 16, pixels, colours);
        sources.push_back(files);
    }
    std::vector<std::string> messages;
    for (const SourceFiles& files : sources)
        for (std::string& m : messagesOf(checkSource(files))) messages.push_back(std::move(m));
    // check's findings on the world itself: components and tiles out of
    // range, a colour map cut short
    WorldModel w = plain;
    w.palette[5] = 70;
    w.items[3] = 300;
    SourceMap where;
    where.paletteEntries = 230;
    for (const Finding& f : checkWorld(w, &where)) messages.push_back(formatFinding(f));

    int beyondAscii = 0;
    for (const std::string& m : messages) {
        beyondAscii += hasNonAscii(m);
        EXPECT_EQ(screenFault(m), "") << m;
    }
    for (const char* c : {"…", "–", "×"})
        EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                                [&](const std::string& m) { return m.find(c) != std::string::npos; }))
            << "no message with " << c << " among the faults";
    EXPECT_GT(beyondAscii, 0);
}

// mason's own texts: the help's keys and their descriptions, the cell kinds'
// notes.
TEST(LibraryTexts, MasonsOwnTextsReachTheScreenAsItsOwn) {
    for (const mason::ScreenHelp& screen : mason_testing::everyHelp()) {
        for (const mason::ScreenHelp::Line& line : screen.keys) {
            EXPECT_EQ(screenFault(mason::keyNames(line.keys, false)), "");
            EXPECT_EQ(screenFault(std::string(line.help)), "");
        }
        for (const mason::PointerHelp& p : screen.pointer)
            for (std::string_view t : {p.name, p.help}) EXPECT_EQ(screenFault(std::string(t)), "");
    }
    for (const mason::KindNote& n : mason::kindNotes)
        for (std::string_view t : {n.does, n.argA.meaning, n.argB.meaning}) EXPECT_EQ(screenFault(std::string(t)), "");
}

// The quoted texts of every source file of the libraries mason shows texts
// from: a character beyond ASCII in any of them has a screen form, so that a
// message added later is covered without a fault input of its own.
TEST(LibraryTexts, EveryQuotedTextOfTheLibrariesHasAScreenForm) {
    int files = 0, texts = 0;
    for (const char* dir : {"fief/source", "fief", "mason", "platform"})
        for (const auto& entry : fs::directory_iterator(fs::path(SOURCE_DIR) / dir)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            ++files;
            std::ifstream in(entry.path());
            std::stringstream whole;
            whole << in.rdbuf();
            const std::string code = whole.str();
            // The quoted texts, comments and character literals skipped.
            for (size_t i = 0; i < code.size(); ++i) {
                if (code.compare(i, 2, "//") == 0) {
                    i = code.find('\n', i);
                    if (i == std::string::npos) break;
                } else if (code.compare(i, 2, "/*") == 0) {
                    i = code.find("*/", i + 2);
                    if (i == std::string::npos) break;
                    ++i;
                } else if (code[i] == '\'') {
                    for (++i; i < code.size() && code[i] != '\''; ++i)
                        if (code[i] == '\\') ++i;
                } else if (code[i] == '"') {
                    std::string text;
                    for (++i; i < code.size() && code[i] != '"' && code[i] != '\n'; ++i) {
                        if (code[i] == '\\')
                            ++i;
                        else
                            text += code[i];
                    }
                    if (!hasNonAscii(text)) continue;
                    ++texts;
                    EXPECT_EQ(screenFault(text), "") << entry.path().string() << ": \"" << text << "\"";
                }
            }
        }
    EXPECT_GT(files, 0);
    EXPECT_GT(texts, 0) << "no quoted text beyond ASCII found: is the scan reading the sources?";
}

}  // namespace
