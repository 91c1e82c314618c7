// Key scripts of headless runs: the token language read from a file and the
// steps it stands for.
#pragma once

#include <chrono>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace host {

struct ScriptStep {
    enum Kind { key, functionKey, idle, shot, clock, pointer, clipboard } kind;
    platform::KeyString keyString;   // key: what is queued
    int count = 0;                   // functionKey: 1..10; idle: polls that find no key; clock: hundredths
    std::string name;                // shot: the snapshot's file name without extension; clipboard: its text
    platform::PointerEvent event{};  // pointer: what is queued (for a program that takes the pointer)
};

// The steps of a script, kept packed: a key in four bytes, and what the
// other steps carry beside them, so that a parsed script takes at most four
// times the bytes of its file. Steps are read back one at a time.
class KeyScript {
public:
    KeyScript() = default;
    KeyScript(std::initializer_list<ScriptStep> steps);

    // Room for the steps and what they carry, made before they are added.
    void reserve(size_t steps, size_t counts, size_t events, size_t shots, size_t nameBytes);
    void push_back(const ScriptStep& step);

    size_t size() const { return words_.size(); }
    bool empty() const { return words_.empty(); }
    ScriptStep operator[](size_t i) const;
    ScriptStep::Kind kindAt(size_t i) const { return ScriptStep::Kind(words_[i] >> payloadBits); }
    // The bytes the steps take up, room made for them included.
    size_t bytes() const;

private:
    static constexpr int payloadBits = 29;
    // Each step: its kind above, and in the bits below the key, the function
    // key or the clock reading, or where its count, event or name is kept.
    std::vector<uint32_t> words_;
    std::vector<int> counts_;
    std::vector<platform::PointerEvent> events_;
    std::vector<uint32_t> nameEnds_;
    std::string names_;
};

// A script that cannot be run; the message names the file, the line and the token.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Tokens are separated by white space; "#" starts a comment to the end of the
// line. A text:WORD token becomes one key step per character. clock:SECONDS
// steps are no polls: the n-th of them is what the program's n-th reading of
// the clock gives (see KeyFeeder). move:X,Y, press:X,Y and release:X,Y (the
// first button; press2:, release2: the second) are the pointer's, at picture
// coordinates; a button is released only after it was pressed.
// clipboard:TEXT puts TEXT on the system's clipboard (no poll), with \s a
// blank, \n and \r the line-end bytes, \t a tab, \xHH any byte and \\ a
// backslash; clipboard: alone empties it.
KeyScript parseKeyScript(std::string_view source, const std::string& fileName);

// The token that queues exactly `key` (as a recording writes it).
std::string keyToken(const platform::KeyString& key);

// The start of a pointer event's token, up to its X,Y ("press2:" for a press
// of the second button).
std::string_view pointerTokenPrefix(const platform::PointerEvent& event);

// The clock:SECONDS token of a reading, to the hundredth.
std::string clockToken(double seconds);

// Reads and parses the script file at `path`: a regular file, or a pipe
// (`--keys <(…)`) that is read to its end as long as it gives something
// within `pipeWait` each time it is waited on.
KeyScript loadKeyScript(const std::string& path, std::chrono::milliseconds pipeWait = std::chrono::seconds(5));

}  // namespace host
