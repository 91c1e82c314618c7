// Key scripts of headless runs: the token language read from a file and the
// steps it stands for.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace host {

struct ScriptStep {
    enum Kind { key, functionKey, idle, shot, clock, pointer } kind;
    platform::KeyString keyString;   // key: what is queued
    int count = 0;                   // functionKey: 1..10; idle: polls that find no key; clock: hundredths
    std::string name;                // shot: the snapshot's file name without extension
    platform::PointerEvent event{};  // pointer: what is queued (for a program that takes the pointer)
};

using KeyScript = std::vector<ScriptStep>;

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
KeyScript parseKeyScript(std::string_view source, const std::string& fileName);

// The token that queues exactly `key` (as a recording writes it).
std::string keyToken(const platform::KeyString& key);

// The start of a pointer event's token, up to its X,Y ("press2:" for a press
// of the second button).
std::string_view pointerTokenPrefix(const platform::PointerEvent& event);

// The clock:SECONDS token of a reading, to the hundredth.
std::string clockToken(double seconds);

// Reads and parses the script file at `path`.
KeyScript loadKeyScript(const std::string& path);

}  // namespace host
