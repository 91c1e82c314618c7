// A host for unit tests: virtual time, keys typed one per poll from a list,
// and counters of what the machine asked of it.
#pragma once

#include <deque>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/machine.h"
#include "support/machine_internals.h"

namespace testing_support {

struct TestHost : platform::Host {
    std::deque<platform::KeyString> keys;  // handed out one per keyWanted
    double clock = 0;                      // what timeOfDay reads
    int keyWantedCalls = 0;
    int timePassedCalls = 0;
    int terminalKeyWaits = 0;
    bool screenModeSetCalled = false;
    // Once the keys are used up, this many further empty key requests end the
    // run as a closed window (so a test of a key wait can never hang).
    int idleAllowed = 1000;

    void screenModeSet(platform::Machine&) override { screenModeSetCalled = true; }
    void keyWanted(platform::Machine& m) override {
        ++keyWantedCalls;
        if (!keys.empty()) {
            m.pressKey(keys.front());
            keys.pop_front();
        } else if (idleAllowed-- <= 0) {
            throw platform::RunEnd{platform::RunEnd::closed};
        }
    }
    void timePassed(platform::Machine&) override { ++timePassedCalls; }
    std::string clipboard;  // the system's clipboard, as the machine reads and writes it
    size_t clipboardText(std::span<char> into) override {
        clipboard.copy(into.data(), into.size());
        return clipboard.size();
    }
    void setClipboardText(std::string_view text) override { clipboard = text; }
    double timeOfDay() override { return clock; }
    void terminalKeyWait() override { ++terminalKeyWaits; }
};

// The error an operation raises, or one with the message "no error".
inline platform::MachineError failureOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const platform::MachineError& error) {
        return error;
    }
    return {"no error", 0, {}};
}

// The message of the error an operation raises, or "no error".
inline std::string errorOf(const std::function<void()>& operation) { return failureOf(operation).message; }

// A fresh machine in mode 13 over its own test host.
struct ScreenFixture {
    TestHost host;
    platform::Machine m{host, "TEST    "};
    ScreenFixture() { m.setScreenMode(platform::graphicsMode); }
};

}  // namespace testing_support
