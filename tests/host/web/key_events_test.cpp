// The page's keydown events through the window's key table: what each key
// queues, once, whatever the layout or Num Lock make of it.
#include "host/web/key_events.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/machine_internals.h"
#include "support/test_host.h"

namespace {

using platform::KeyString;
using platform::MachineInternals;

// The events of a row go in order to one reader and one machine. The queued list is everything the
// queue holds afterwards, so a key that must queue nothing shows up as an absent entry.
struct Case {
    const char* what;
    std::vector<host::BrowserKeyEvent> events;
    std::vector<KeyString> queued;
};

// A zero byte followed by the scan code. It is built from characters because a C string would end
// at the leading zero.
KeyString scan(int code) { return KeyString{'\0', char(code)}; }

host::BrowserKeyEvent press(const char* code, const char* key) { return {code, key}; }
host::BrowserKeyEvent withCtrl(const char* code, const char* key) { return {code, key, true, false}; }
host::BrowserKeyEvent withAlt(const char* code, const char* key) { return {code, key, false, true}; }
// AltGr is an event with Ctrl and Alt both set. That pair has to be told apart from Alt alone: the
// "@" typed with AltGr is queued, the "x" with Alt is not.
host::BrowserKeyEvent withAltGr(const char* code, const char* key) { return {code, key, true, true}; }
host::BrowserKeyEvent repeated(const char* code, const char* key) { return {code, key, false, false, true}; }

// The queue is not emptied between the events of a row, which the held key row depends on: "a" is
// still waiting when the two repeats arrive, so both are dropped, even the one of a different key.
const std::vector<Case> cases = {
    {"cursor keys",
     {press("ArrowUp", "ArrowUp"), press("ArrowDown", "ArrowDown"), press("ArrowLeft", "ArrowLeft"),
      press("ArrowRight", "ArrowRight")},
     {scan(72), scan(80), scan(75), scan(77)}},
    {"Home, End, Page Up, Page Down, Delete",
     {press("Home", "Home"), press("End", "End"), press("PageUp", "PageUp"), press("PageDown", "PageDown"),
      press("Delete", "Delete")},
     {scan(71), scan(79), scan(73), scan(81), scan(83)}},
    {"F1 to F10 by their scan codes; F11 and F12 have none",
     {press("F1", "F1"), press("F10", "F10"), press("F11", "F11"), press("F12", "F12")},
     {scan(59), scan(68)}},
    {"control keys",
     {press("Escape", "Escape"), press("Enter", "Enter"), press("NumpadEnter", "Enter"),
      press("Backspace", "Backspace"), press("Tab", "Tab")},
     {"\x1b", "\r", "\r", "\b", "\t"}},
    {"letters, digits and the blank as typed",
     {press("KeyA", "a"), press("KeyA", "A"), press("Digit1", "1"), press("Digit1", "!"), press("Space", " ")},
     {"a", "A", "1", "!", " "}},
    {"the layout's letter, not the key's place", {press("KeyQ", "a"), withCtrl("KeyQ", "a")}, {"a", "\x01"}},
    {"Ctrl+letter gives its control code and no text",
     {withCtrl("KeyC", "c"), withCtrl("KeyZ", "Z")},
     {"\x03", "\x1a"}},
    {"the keypad gives digits once, with or without Num Lock",
     {press("Numpad7", "7"), press("Numpad7", "Home"), press("Numpad0", "Insert"), press("Numpad5", "Clear")},
     {"7", "7", "0", "5"}},
    {"text in the PC character set", {press("Quote", "é"), press("Digit3", "£")}, {"\x82", "\x9c"}},
    {"AltGr types; Alt alone does not", {withAltGr("KeyQ", "@"), withAlt("KeyX", "x")}, {"@"}},
    {"keys without a code queue nothing",
     {press("ShiftLeft", "Shift"), press("CapsLock", "CapsLock"), press("Quote", "Dead"), press("Insert", "Insert")},
     {}},
    {"a held key repeats only into an empty queue",
     {press("KeyA", "a"), repeated("KeyA", "a"), repeated("ArrowUp", "ArrowUp")},
     {"a"}},
};

TEST(BrowserKeyEvents, QueueWhatTheWindowQueues) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TestHost testHost;
        platform::Machine m(testHost, "TEST    ");
        // A new machine and reader for each row, so no queued key or reader state carries over
        // into the next.
        host::KeyReader reader;
        for (const auto& e : c.events) host::deliverKeyEvent(reader, e, m);
        // Copied out whole, so the comparison covers order and number as well as content.
        std::vector<KeyString> queued(MachineInternals::keyboard(m).queue.begin(),
                                      MachineInternals::keyboard(m).queue.end());
        EXPECT_EQ(queued, c.queued);
    }
}

// F1 with no text assigned queues scan code 59, as the table above has it. Once text is set, that
// text must be the only entry: the size check would catch the scan code being queued beside it.
TEST(BrowserKeyEvents, FunctionKeyTextReplacesTheCode) {
    testing_support::TestHost testHost;
    platform::Machine m(testHost, "TEST    ");
    m.setFunctionKey(1, KeyString(1, '\x01'));
    host::KeyReader reader;
    host::deliverKeyEvent(reader, press("F1", "F1"), m);
    ASSERT_EQ(MachineInternals::keyboard(m).queue.size(), 1u);
    EXPECT_EQ(MachineInternals::keyboard(m).queue.front(), KeyString(1, '\x01'));
}

}  // namespace
