// The picture as a host last showed it. A program that rewrites its picture
// as it was (a command line reprinted at every poll) marks it changed; compared
// with this, the host converts and shows it only when something did change.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/machine.h"

namespace host {

class ShownPicture {
public:
    // The host shows m's picture and colours as they stand.
    bool matches(const platform::Machine& m) const {
        return known_ && m.picture() == screen_ && m.colourTable().rgb == colours_;
    }
    // The colours shown are m's, and row y of the picture shown is m's.
    bool coloursMatch(const platform::Machine& m) const { return known_ && m.colourTable().rgb == colours_; }
    bool rowMatches(const platform::Machine& m, int y) const {
        const size_t at = size_t(y) * platform::screenWidth;
        return known_ && std::memcmp(m.picture().data() + at, screen_.data() + at, platform::screenWidth) == 0;
    }
    // m's picture as it stands has been shown.
    void remember(const platform::Machine& m) {
        screen_ = m.picture();
        colours_ = m.colourTable().rgb;
        known_ = true;
    }
    // What is shown is no longer known (a new screen mode, a window redrawn).
    void forget() { known_ = false; }

private:
    platform::IndexedScreen screen_{};
    std::array<uint8_t, 768> colours_{};
    bool known_ = false;
};

}  // namespace host
