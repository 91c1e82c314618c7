// Key scripts: every token's key, comments and lines, and malformed scripts
// refused with the file, the line and the token.
#include "host/common/key_script.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/keys.h"
#include "support/scratch_directory.h"

namespace {

using host::KeyScript;
using host::ScriptError;
using host::ScriptStep;
using host::parseKeyScript;
namespace keys = platform::keys;

// These tests feed script text, files and pipes to the key script parser and compare the resulting
// steps, or the whole error message, with what is expected. The small builders make the expected
// steps, and expectSteps compares two scripts field by field. Later tests go the other way, from a
// key or a clock reading to its token and back, then cover loading from disk, the memory a large
// script takes, and a pipe fed in pieces by a second thread.
ScriptStep key(platform::KeyString k) { return {ScriptStep::key, std::move(k), 0, {}}; }
ScriptStep scan(uint8_t code) { return key(keys::extendedKey(code)); }
// The string is built with a length of one, so code 0 gives a key string holding one zero byte,
// not an empty one. Codes above 127 keep their byte through the cast: 255 becomes the byte 0xFF.
ScriptStep character(int code) { return key(platform::KeyString(1, char(code))); }

using platform::PointerEvent;
// The key string, count and name stay empty or zero, since expectSteps compares these fields for
// pointer steps too.
ScriptStep pointer(PointerEvent::Kind kind, uint8_t button, uint8_t held, int16_t x, int16_t y) {
    ScriptStep step{ScriptStep::pointer, {}, 0, {}};
    step.event = {kind, button, held, x, y};
    return step;
}

void expectSteps(const KeyScript& actual, const KeyScript& expected, const std::string& source) {
    // Sizes must agree before the loop indexes both scripts. A failed ASSERT leaves only this
    // helper, so a calling test goes on with its next case, and the source in the message tells
    // which one failed.
    ASSERT_EQ(actual.size(), expected.size()) << source;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].kind, expected[i].kind) << source << " step " << i;
        EXPECT_EQ(actual[i].keyString, expected[i].keyString) << source << " step " << i;
        EXPECT_EQ(actual[i].count, expected[i].count) << source << " step " << i;
        EXPECT_EQ(actual[i].name, expected[i].name) << source << " step " << i;
        // Every step has its event compared, whatever its kind, so a key or clock step must carry
        // the default event and not one left over from an earlier pointer token.
        EXPECT_EQ(actual[i].event, expected[i].event) << source << " step " << i;
    }
}

TEST(KeyScript, EachTokenGivesItsStep) {
    // Steps list kind, key string, count and name, and one token may give several steps: text:aZ9
    // gives three keys. A clock step counts hundredths of a second, so 45296.5 is 4529650 and the
    // last reading of the day, 86399.99, is 8639999. Leading zeros are accepted in chr:065, which
    // is decimal 65, and clipboard: may be empty although text: may not.
    const struct {
        std::string token;
        KeyScript steps;
    } cases[] = {
        {"up", {scan(keys::cursorUp)}},
        {"down", {scan(keys::cursorDown)}},
        {"left", {scan(keys::cursorLeft)}},
        {"right", {scan(keys::cursorRight)}},
        {"home", {scan(keys::home)}},
        {"end", {scan(keys::end)}},
        {"pgup", {scan(keys::pageUp)}},
        {"pgdn", {scan(keys::pageDown)}},
        {"del", {scan(keys::del)}},
        {"esc", {character(keys::escape)}},
        {"enter", {character(keys::enter)}},
        {"bksp", {character(keys::backspace)}},
        {"tab", {character(keys::tab)}},
        {"space", {character(32)}},
        {"chr:0", {character(0)}},
        {"chr:065", {character(65)}},
        {"chr:255", {character(255)}},
        {"f1", {{ScriptStep::functionKey, {}, 1, {}}}},
        {"f10", {{ScriptStep::functionKey, {}, 10, {}}}},
        {"idle:1", {{ScriptStep::idle, {}, 1, {}}}},
        {"idle:250", {{ScriptStep::idle, {}, 250, {}}}},
        {"shot:title", {{ScriptStep::shot, {}, 0, "title"}}},
        {"shot:.hidden-1", {{ScriptStep::shot, {}, 0, ".hidden-1"}}},
        {"text:aZ9", {character('a'), character('Z'), character('9')}},
        {"scan:59", {scan(59)}},
        {"scan:255", {scan(keys::closeRequestScan)}},
        {"clock:0", {{ScriptStep::clock, {}, 0, {}}}},
        {"clock:45296.5", {{ScriptStep::clock, {}, 4529650, {}}}},
        {"clock:86399.99", {{ScriptStep::clock, {}, 8639999, {}}}},
        {"clipboard:", {{ScriptStep::clipboard, {}, 0, ""}}},
        {"clipboard:say\\s1\\r\\n\\tx\\\\y\\xC3\\xa9", {{ScriptStep::clipboard, {}, 0, "say 1\r\n\tx\\y\xC3\xA9"}}},
    };
    for (const auto& c : cases) expectSteps(parseKeyScript(c.token, "k"), c.steps, c.token);
}

// Each pointer event carries the buttons held after it, followed through the
// script as a window's mouse would report them.
TEST(KeyScript, PointerTokensGiveEventsWithTheButtonsHeld) {
    constexpr uint8_t first = platform::firstButton, second = platform::secondButton;
    // The held value is a mask that the parser carries from token to token. In the fourth case it
    // goes from second to first | second, then to first when release2 drops the other button, and
    // to 0 at the end. A move names no button, so its button is 0, and the key in the last case
    // leaves the mask alone.
    const struct {
        std::string source;
        KeyScript steps;
    } cases[] = {
        {"move:0,0", {pointer(PointerEvent::move, 0, 0, 0, 0)}},
        {"move:319,199", {pointer(PointerEvent::move, 0, 0, 319, 199)}},
        {"press:5,7 move:60,8 release:61,9",
         {pointer(PointerEvent::press, first, first, 5, 7), pointer(PointerEvent::move, 0, first, 60, 8),
          pointer(PointerEvent::release, first, 0, 61, 9)}},
        {"press2:1,2 press:3,4 release2:5,6 move:7,8 release:9,10",
         {pointer(PointerEvent::press, second, second, 1, 2), pointer(PointerEvent::press, first, first | second, 3, 4),
          pointer(PointerEvent::release, second, first, 5, 6), pointer(PointerEvent::move, 0, first, 7, 8),
          pointer(PointerEvent::release, first, 0, 9, 10)}},
        {"press:1,1 up release:1,1",
         {pointer(PointerEvent::press, first, first, 1, 1), scan(keys::cursorUp),
          pointer(PointerEvent::release, first, 0, 1, 1)}},
    };
    for (const auto& c : cases) expectSteps(parseKeyScript(c.source, "k"), c.steps, c.source);
}

TEST(KeyScript, WhiteSpaceSeparatesAndHashCommentsToLineEnd) {
    // A hash starts a comment even in the middle of a word: text:ab#cd types only a and b, and
    // shot:x on the same line is dropped. The source also mixes a tab, a carriage return, an empty
    // line and a last token with no newline after it, none of which may add a step.
    const std::string source =
        "# a play-test\r\n"
        "up\tdown  # left right\n"
        "\n"
        "text:ab#cd shot:x\n"
        "   esc";
    expectSteps(parseKeyScript(source, "k"),
                {scan(keys::cursorUp), scan(keys::cursorDown), character('a'), character('b'), character(keys::escape)},
                source);
    // A script without tokens is valid and gives no steps; it is not an error.
    EXPECT_TRUE(parseKeyScript(" \n# nothing but a comment\n", "k").empty());
}

TEST(KeyScript, MalformedScriptsAreRefusedNamingFileLineAndToken) {
    const struct {
        std::string source, message;
    } cases[] = {
        {"up\n\njump", "play.keys:3: \"jump\": unknown token"},
        {"Up", "play.keys:1: \"Up\": unknown token"},
        {"f0", "play.keys:1: \"f0\": unknown token"},
        {"f11", "play.keys:1: \"f11\": unknown token"},
        {"f01", "play.keys:1: \"f01\": unknown token"},
        {"chr:300", "play.keys:1: \"chr:300\": the key code must be a number 0..255"},
        {"# x\nchr:-1", "play.keys:2: \"chr:-1\": the key code must be a number 0..255"},
        {"chr:", "play.keys:1: \"chr:\": the key code must be a number 0..255"},
        {"chr:99999999999999999999", "play.keys:1: \"chr:99999999999999999999\": the key code must be a number 0..255"},
        {"idle:x", "play.keys:1: \"idle:x\": the count must be a number 1..1000000000"},
        {"idle:0", "play.keys:1: \"idle:0\": the count must be a number 1..1000000000"},
        {"text:", "play.keys:1: \"text:\": the word is empty"},
        {"shot:", "play.keys:1: \"shot:\": the name must be a plain file name (not empty, no \"/\" or \"..\")"},
        {"shot:../up",
         "play.keys:1: \"shot:../up\": the name must be a plain file name (not empty, no \"/\" or \"..\")"},
        {"shot:a/b", "play.keys:1: \"shot:a/b\": the name must be a plain file name (not empty, no \"/\" or \"..\")"},
        {"shot:.", "play.keys:1: \"shot:.\": the name must be a plain file name (not empty, no \"/\" or \"..\")"},
        {"scan:256", "play.keys:1: \"scan:256\": the scan code must be a number 0..255"},
        {"clock:86400", "play.keys:1: \"clock:86400\": the clock reading must be seconds since midnight, 0..86399.99"},
        {"clock:1.234", "play.keys:1: \"clock:1.234\": the clock reading must be seconds since midnight, 0..86399.99"},
        {"clock:1.", "play.keys:1: \"clock:1.\": the clock reading must be seconds since midnight, 0..86399.99"},
        {"clock:.5", "play.keys:1: \"clock:.5\": the clock reading must be seconds since midnight, 0..86399.99"},
        {"clock:-1", "play.keys:1: \"clock:-1\": the clock reading must be seconds since midnight, 0..86399.99"},
        {"clipboard:a\\q", "play.keys:1: \"clipboard:a\\q\": a backslash is followed by s, n, r, t, \\\\ or xHH"},
        {"clipboard:\\x4", "play.keys:1: \"clipboard:\\x4\": a backslash is followed by s, n, r, t, \\\\ or xHH"},
        {std::string("up\n\x01\xFF", 5), "play.keys:2: \"\\x01\\xFF\": unknown token"},
        {"move:320,0", "play.keys:1: \"move:320,0\": the point must be X,Y in the picture, 0..319 and 0..199"},
        {"move:0,200", "play.keys:1: \"move:0,200\": the point must be X,Y in the picture, 0..319 and 0..199"},
        {"press:-1,5", "play.keys:1: \"press:-1,5\": the point must be X,Y in the picture, 0..319 and 0..199"},
        {"move:12", "play.keys:1: \"move:12\": the point must be X,Y in the picture, 0..319 and 0..199"},
        {"move:1,", "play.keys:1: \"move:1,\": the point must be X,Y in the picture, 0..319 and 0..199"},
        {"move:1,2,3", "play.keys:1: \"move:1,2,3\": the point must be X,Y in the picture, 0..319 and 0..199"},
        {"press:1,1\npress:2,2", "play.keys:2: \"press:2,2\": the button is pressed already"},
        {"release:1,1", "play.keys:1: \"release:1,1\": the button is not pressed"},
        {"press:1,1 release2:1,1", "play.keys:1: \"release2:1,1\": the button is not pressed"},
        {"\x1b[2J" + std::string(1 << 20, 'a'), "play.keys:1: \"\\x1B[2Jaaaaaaaaaaaaaaaaaaaa…\": unknown token"},
    };
    for (const auto& c : cases) {
        try {
            parseKeyScript(c.source, "play.keys");
            // Reached only when the parser throws nothing; without it an accepted bad script would
            // pass unnoticed.
            ADD_FAILURE() << "accepted: " << c.source;
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// A recording writes each queued key as a token; read back, every token
// queues exactly that key (also '#', which would start a comment, and keys
// of no name).
TEST(KeyScript, EveryKeyStringComesBackFromItsToken) {
    std::vector<platform::KeyString> all;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop. The
    // two loops give 512 key strings, one for each character byte and each extended code.
    for (int c = 0; c < 256; ++c) all.push_back(keys::characterKey(char(c)));
    for (int c = 0; c < 256; ++c) all.push_back(keys::extendedKey(uint8_t(c)));
    for (const platform::KeyString& k : all) {
        const std::string token = host::keyToken(k);
        const KeyScript steps = parseKeyScript(token, "rec.keys");
        // This has to be an ASSERT, since the lines below read steps[0], which an empty script
        // does not have.
        ASSERT_EQ(steps.size(), 1u) << token;
        EXPECT_EQ(steps[0].kind, ScriptStep::key) << token;
        EXPECT_EQ(steps[0].keyString, k) << token;
    }
    // The round trip alone would also pass if each key were written by its number, so these two
    // lines pin the spelling: a name where the key has one, otherwise the code.
    EXPECT_EQ(host::keyToken(keys::extendedKey(keys::cursorUp)), "up");
    EXPECT_EQ(host::keyToken(keys::characterKey('#')), "chr:35");
}

TEST(KeyScript, ClockTokensHoldTheReadingToTheHundredth) {
    // Readings are rounded to the nearest hundredth: 86399.994 stays at 86399.99, while 86399.996
    // would round to 86400.00, which the parser refuses, and so becomes 0.00.
    EXPECT_EQ(host::clockToken(45296.5), "clock:45296.50");
    EXPECT_EQ(host::clockToken(0.004), "clock:0.00");
    EXPECT_EQ(host::clockToken(86399.994), "clock:86399.99");
    EXPECT_EQ(host::clockToken(86399.996), "clock:0.00");  // a hundredth past midnight's last
    // 3723.07 has no exact double, so a reading cut off instead of rounded could come back as
    // 372306.
    EXPECT_EQ(parseKeyScript(host::clockToken(3723.07), "rec.keys")[0].count, 372307);
}

TEST(KeyScript, LoadReadsTheFileAndReportsOneThatCannotBeRead) {
    const testing_support::ScratchDirectory scratch;
    const std::filesystem::path path = scratch.path() / "play.keys";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("left\nbogus\n", f);
    std::fclose(f);
    try {
        host::loadKeyScript(path.string());
        ADD_FAILURE() << "accepted a bad token";
    } catch (const ScriptError& e) {
        EXPECT_EQ(std::string(e.what()), path.string() + ":2: \"bogus\": unknown token");
    }
    // With the file gone, its path serves below as one that does not exist. The directory is the
    // other case: it can be opened for reading on Linux, but reading from it fails, so both kinds
    // of failure must end in the same message.
    std::filesystem::remove(path);

    for (const std::string& unreadable : {path.string(), scratch.path().string()}) {
        try {
            host::loadKeyScript(unreadable);
            ADD_FAILURE() << "read " << unreadable;
        } catch (const ScriptError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(unreadable + ": cannot read the key script: ")) << e.what();
        }
    }
}

// A parsed script takes at most four times its file's bytes, whichever
// tokens fill it, and its steps are those of the tokens.
TEST(KeyScript, AParsedScriptStaysWithinFourTimesItsFile) {
    // The bound rules out keeping a ScriptStep for each token: in the first case every byte after
    // text: is a step of its own, which leaves about four bytes of memory per step.
    const struct {
        std::string token;  // repeated to a megabyte
        ScriptStep last;
    } cases[] = {
        {"a", key(keys::characterKey('a'))},  // one text: token of a megabyte
        {"up ", key(keys::extendedKey(keys::cursorUp))},
        {"f1\n", {ScriptStep::functionKey, {}, 1, {}}},
        {"idle:9 ", {ScriptStep::idle, {}, 9, {}}},
        {"clock:1 ", {ScriptStep::clock, {}, 100, {}}},
        {"shot:x ", {ScriptStep::shot, {}, 0, "x"}},
        {"move:1,2 ", pointer(PointerEvent::move, 0, 0, 1, 2)},
    };
    for (const auto& c : cases) {
        // The prefix is added once, so the whole megabyte of letters is a single token; the other
        // tokens bring their own separator.
        std::string source = c.token == "a" ? "text:" : "";
        while (source.size() < (1u << 20)) source += c.token;
        const KeyScript steps = parseKeyScript(source, "big.keys");
        SCOPED_TRACE(c.token);
        EXPECT_LE(steps.bytes(), 4 * source.size());
        // The loop adds whole tokens, so the division is exact: "up " ends at 1048578 bytes, which
        // is 349526 steps. For the letters, the 5 bytes of text: are taken off.
        ASSERT_EQ(steps.size(), c.token == "a" ? source.size() - 5 : source.size() / c.token.size());
        // Only the last step is compared, wrapped in a script of one step; it comes out right only
        // if the packed steps before it are walked correctly.
        expectSteps(KeyScript{steps[steps.size() - 1]}, KeyScript{c.last}, c.token);
    }
}

// A script on a pipe is read as it comes; a pipe that gives nothing for the
// wait, such as one nobody writes, is refused rather than waited on for ever.
TEST(KeyScript, APipeIsReadAsItComesAndOneThatGivesNothingIsRefused) {
    const testing_support::ScratchDirectory scratch;
    const std::string fifo = (scratch.path() / "keys.fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    try {
        // The short wait keeps the test quick, and the message below must repeat it in
        // milliseconds.
        host::loadKeyScript(fifo, std::chrono::milliseconds(200));
        ADD_FAILURE() << "read a pipe nobody writes";
    } catch (const ScriptError& e) {
        EXPECT_EQ(std::string(e.what()), fifo + ": nothing came from the pipe within 200 ms");
    }

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // The loader does not return until the pipe ends, so the writing has to happen on another
    // thread.
    std::thread writer([&] {
        // The cut falls inside text:ok, so pieces must be joined before they are split into
        // tokens. The last word has no newline and ends with the pipe.
        for (const char* part : {"left te", "xt:ok\n", "right"}) {
            // The pause lets the pipe run empty between parts, which must not be taken for its
            // end.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_GT(write(ends[1], part, std::strlen(part)), 0);
        }
        // Closing the writing end is what tells the loader that the script is complete; left open,
        // the pipe would only fall silent.
        close(ends[1]);
    });
    // The path names the reading end of the pipe. The ten-second wait is far longer than the
    // writer's pauses, about 150 ms in all, so a slow machine does not fail the test.
    const KeyScript steps = host::loadKeyScript("/dev/fd/" + std::to_string(ends[0]), std::chrono::seconds(10));
    // The thread uses ends by reference and must be joined before it is destroyed, or
    // std::terminate is called.
    writer.join();
    close(ends[0]);
    expectSteps(steps,
                {key(keys::extendedKey(keys::cursorLeft)), character('o'), character('k'),
                 key(keys::extendedKey(keys::cursorRight))},
                "the piped script");
}

}  // namespace
