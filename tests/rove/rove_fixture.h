// A rove started on a test machine, and the keys it is driven with.
#pragma once

#include <vector>

#include "platform/keys.h"
#include "platform/machine.h"
#include "rove/rove.h"
#include "rove/rove_state.h"
#include "rove/walk.h"
#include "support/test_host.h"

namespace rove_testing {

namespace keys = platform::keys;

inline const platform::KeyString up = keys::extendedKey(keys::cursorUp);
inline const platform::KeyString down = keys::extendedKey(keys::cursorDown);
inline const platform::KeyString left = keys::extendedKey(keys::cursorLeft);
inline const platform::KeyString right = keys::extendedKey(keys::cursorRight);
inline const platform::KeyString escape = keys::characterKey(keys::escape);
inline const platform::KeyString backspace = keys::characterKey(keys::backspace);

struct RoveFixture {
    testing_support::TestHost host;
    platform::Machine m{host, rove::moduleName};
    rove::RoveState s;

    explicit RoveFixture(double clock = 1234.5) {
        host.clock = clock;
        rove::startRove(m, s);
    }

    int pixel(int x, int y) const { return m.picture()[y * platform::screenWidth + x]; }

    // Every cell inside the wall ring becomes `value(x, y)`.
    template <class Value>
    void layMaze(Value value) {
        for (int x = 4; x <= 57; ++x)
            for (int y = 4; y <= 57; ++y) rove::mazeCell(s, x, y) = int16_t(value(x, y));
    }

    // Walks with these keys, one per poll, then `idlePolls` empty polls; the
    // test host then ends the run. Returns how the run ended.
    platform::RunEnd::Kind walk(const std::vector<platform::KeyString>& keys, int idlePolls = 1) {
        host.keys.assign(keys.begin(), keys.end());
        host.idleAllowed = idlePolls;
        try {
            rove::walkLoop(m, s);
        } catch (const platform::RunEnd& end) {
            return end.kind;
        }
    }
};

}  // namespace rove_testing
