// The window's keys as the machine's key codes: the code table, typed text,
// keypad digits delivered once, the repeat rule, Alt+Enter and Ctrl+Alt+A.
#include <gtest/gtest.h>

#include <vector>

#include "host/common/key_reader.h"
#include "platform/keys.h"
#include "support/test_host.h"

namespace {

using platform::MachineInternals;
namespace keys = platform::keys;

using host::Key;
using host::KeyPress;
using host::KeyReader;
using host::WindowCommand;
using platform::KeyString;

// Feeds key presses and typed text to a KeyReader the way a window delivers them, first keyDown
// and then textTyped for the same key, and looks at what lands in the machine's keyboard queue.
// The reader remembers from one call to the next whether the text of the last press is still
// wanted, so the order of the two calls matters. Keys for the window itself come back as a
// WindowCommand and leave the queue alone.
struct KeyReaderTest : ::testing::Test {
    testing_support::TestHost testHost;
    platform::Machine m{testHost, "TEST    "};
    KeyReader reader;

    // Copies the queue without taking keys from it, so a test can look several times while the
    // keys keep waiting.
    std::vector<KeyString> queued() {
        const auto& queue = MachineInternals::keyboard(m).queue;
        return {queue.begin(), queue.end()};
    }
};

TEST_F(KeyReaderTest, KeysGiveTheirCodes) {
    struct Case {
        KeyPress press;
        KeyString code;  // "" for a key that gives none
    } cases[] = {
        {{Key::cursorUp}, keys::extendedKey(keys::cursorUp)},
        {{Key::cursorDown}, keys::extendedKey(keys::cursorDown)},
        {{Key::cursorLeft}, keys::extendedKey(keys::cursorLeft)},
        {{Key::cursorRight}, keys::extendedKey(keys::cursorRight)},
        {{Key::home}, keys::extendedKey(keys::home)},
        {{Key::end}, keys::extendedKey(keys::end)},
        {{Key::pageUp}, keys::extendedKey(keys::pageUp)},
        {{Key::pageDown}, keys::extendedKey(keys::pageDown)},
        {{Key::del}, keys::extendedKey(keys::del)},
        {{Key::function, 1}, keys::extendedKey(keys::functionKeyScan(1))},
        {{Key::function, 10}, keys::extendedKey(keys::functionKeyScan(10))},
        {{Key::escape}, keys::characterKey(keys::escape)},
        {{Key::enter}, keys::characterKey(keys::enter)},
        {{Key::backspace}, keys::characterKey(keys::backspace)},
        {{Key::tab}, keys::characterKey(keys::tab)},
        {{Key::keypadDigit, 0}, "0"},
        {{Key::keypadDigit, 7}, "7"},
        {{Key::letter, 0, true}, "\x01"},   // Ctrl+A
        {{Key::letter, 25, true}, "\x1a"},  // Ctrl+Z
        {{Key::letter, 2}, ""},             // a plain letter comes as text
        {{Key::other}, ""},
    };
    // One reader serves all cases, but the queue is emptied for each, so a case sees only its own
    // key and never meets the limit of fifteen.
    for (const Case& c : cases) {
        MachineInternals::keyboard(m).queue.clear();
        EXPECT_EQ(reader.keyDown(c.press, m), WindowCommand::none);
        // An empty code means that nothing may be queued, not that an empty key string is.
        std::vector<KeyString> expected;
        if (!c.code.empty()) expected.push_back(c.code);
        EXPECT_EQ(queued(), expected) << "key " << int(c.press.key) << " number " << c.press.number;
    }
}

TEST_F(KeyReaderTest, FunctionKeyWithATextGivesTheText) {
    // Only key 1 is given a text, so key 2 shows that the others still send their extended code.
    m.setFunctionKey(1, "\x01");
    reader.keyDown({Key::function, 1}, m);
    reader.keyDown({Key::function, 2}, m);
    EXPECT_EQ(queued(), (std::vector<KeyString>{"\x01", keys::extendedKey(keys::functionKeyScan(2))}));
}

TEST_F(KeyReaderTest, TypedTextInThePcCharacterSet) {
    struct Case {
        const char* utf8;
        std::vector<KeyString> keys;
    } cases[] = {
        {"a", {"a"}},
        {"A ", {"A", " "}},
        {"\xc3\xa9", {"\x82"}},  // é
        {"\xc2\xbd", {"\xab"}},  // ½
        {"\xe2\x82\xac", {}},    // € has no PC code
        {"\xff"
         "b",
         {"b"}},       // a broken sequence is passed over
        {"\xc3", {}},  // cut short
    };
    // The \xff and the b above are separate literals because b is a hex digit and would otherwise
    // be taken into the escape.
    for (const Case& c : cases) {
        MachineInternals::keyboard(m).queue.clear();
        // A fresh press that queues nothing itself comes before each text, so no earlier press can
        // cause the text to be dropped.
        reader.keyDown({Key::other}, m);
        reader.textTyped(c.utf8, m);
        EXPECT_EQ(queued(), c.keys) << c.utf8;
    }
}

TEST_F(KeyReaderTest, KeypadDigitIsDeliveredOnceNotAgainAsText) {
    reader.keyDown({Key::keypadDigit, 4}, m);
    // The digit was queued by keyDown already, so its text has to be swallowed or 4 would arrive
    // twice.
    reader.textTyped("4", m);  // the same key with Num Lock on
    // The next press ends the swallowing: a letter queues nothing on keyDown, and its text b must
    // get through.
    reader.keyDown({Key::letter, 1}, m);
    reader.textTyped("b", m);
    EXPECT_EQ(queued(), (std::vector<KeyString>{"4", "b"}));
}

TEST_F(KeyReaderTest, HeldKeyRepeatsOnlyIntoAnEmptyQueue) {
    KeyPress held{Key::cursorRight};
    held.repeat = true;
    reader.keyDown(held, m);  // queue empty: the repeat counts
    reader.keyDown(held, m);  // the first is still waiting: dropped
    EXPECT_EQ(queued(), (std::vector<KeyString>{keys::extendedKey(keys::cursorRight)}));

    // A repeating letter loses its text along with it.
    KeyPress letter{Key::letter, 0};
    letter.repeat = true;
    // The cursor key still waits in the queue, so this repeat is refused, and the reader must
    // remember that for the text that follows.
    reader.keyDown(letter, m);
    reader.textTyped("a", m);
    EXPECT_EQ(queued(), (std::vector<KeyString>{keys::extendedKey(keys::cursorRight)}));

    // Fresh presses are queued behind waiting keys.
    reader.keyDown({Key::cursorLeft}, m);
    EXPECT_EQ(queued(),
              (std::vector<KeyString>{keys::extendedKey(keys::cursorRight), keys::extendedKey(keys::cursorLeft)}));
}

TEST_F(KeyReaderTest, QueueHoldsFifteenKeysAndDropsTheRest) {
    // Twenty separate presses, a … t, none marked as a repeat, so only the size of the queue can
    // drop any.
    for (int i = 0; i < 20; ++i) {
        reader.keyDown({Key::other}, m);
        reader.textTyped(std::string(1, char('a' + i)), m);
    }
    // The oldest keys, a … o, survive; the late ones p … t are lost rather than pushing out
    // earlier ones.
    std::vector<KeyString> first15;
    for (int i = 0; i < 15; ++i) first15.push_back(std::string(1, char('a' + i)));
    EXPECT_EQ(queued(), first15);
}

TEST_F(KeyReaderTest, AltEnterTogglesFullscreenAndTypesNothing) {
    KeyPress altEnter{Key::enter};
    altEnter.alt = true;
    EXPECT_EQ(reader.keyDown(altEnter, m), WindowCommand::toggleFullscreen);
    // A window may still send the text of Enter after the shortcut; it must not reach the program.
    reader.textTyped(std::string(1, keys::enter), m);
    altEnter.repeat = true;  // held: one toggle only
    // The queue is empty, so by the ordinary repeat rule this press would count. The held shortcut
    // must neither toggle again nor queue an Enter.
    EXPECT_EQ(reader.keyDown(altEnter, m), WindowCommand::none);
    EXPECT_TRUE(MachineInternals::keyboard(m).queue.empty());
}

TEST_F(KeyReaderTest, CtrlAltAAndCtrlAltRAreWindowCommandsAndTypeNothing) {
    const struct {
        int letter;
        WindowCommand command;
    } cases[] = {{0, WindowCommand::togglePictureView}, {'r' - 'a', WindowCommand::toggleRecording}};
    // Letters are numbered from 0, so R is 17. Each round goes through press, text and held
    // repeat, and the queue has to be empty after all three.
    for (const auto& c : cases) {
        KeyPress press{Key::letter, c.letter};
        press.ctrl = press.alt = true;
        EXPECT_EQ(reader.keyDown(press, m), c.command);
        reader.textTyped(std::string(1, char('a' + c.letter)), m);
        press.repeat = true;  // held: one toggle only
        EXPECT_EQ(reader.keyDown(press, m), WindowCommand::none);
        EXPECT_TRUE(queued().empty());
    }

    // Without Alt it stays the key of code 1 (the editor's save key), and
    // Ctrl+Alt with another letter is that letter's control code.
    KeyPress ctrlA{Key::letter, 0};
    ctrlA.ctrl = true;
    KeyPress ctrlAltB{Key::letter, 1};
    // Alt alone does not make a command of a letter; B is letter 1, so it gives code 1 + 1 = 2.
    ctrlAltB.ctrl = ctrlAltB.alt = true;
    EXPECT_EQ(reader.keyDown(ctrlA, m), WindowCommand::none);
    EXPECT_EQ(reader.keyDown(ctrlAltB, m), WindowCommand::none);
    EXPECT_EQ(queued(), (std::vector<KeyString>{"\x01", "\x02"}));
}

}  // namespace
