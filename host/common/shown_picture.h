// The picture as a host last showed it. A program that rewrites its picture
// as it was (a command line reprinted at every poll) marks it changed; compared
// with this, the host converts and shows it only when something did change,
// and then only the rows that look different.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/machine.h"

namespace host {

class ShownPicture {
public:
    // One entry a picture row.
    using Rows = std::array<bool, platform::screenHeight>;

    ShownPicture() : rgb_(platform::screenWidth * platform::screenHeight) {}

    // The host shows m's picture and colours as they stand. The colours first:
    // where they cycle they differ at every frame, and are 768 bytes to 64 000.
    bool matches(const platform::Machine& m) const {
        return known_ && m.colourTable().rgb == colours_ && m.picture() == screen_;
    }

    // m's picture as it stands is to be shown: rgb() is brought to it, and the
    // rows that look different from before are marked (all of them when
    // `whole`, or when nothing was shown). A row looks different when its
    // colour numbers changed or when it shows a colour whose entry changed, so
    // a cycled colour converts only the rows it is seen in.
    Rows show(const platform::Machine& m, bool whole);

    // The picture shown, as 0xRRGGBB words, row by row (see picture.h).
    const uint32_t* rgb() const { return rgb_.data(); }

    // What is shown is no longer known (a new screen mode, a window redrawn).
    void forget() { known_ = false; }

private:
    // A set of colour numbers, bit n of word n / 64 for colour n.
    using Colours = std::array<uint64_t, 4>;

    // Row y of the picture shown now holds these colour numbers.
    void noteColours(const uint8_t* numbers, int y);

    platform::IndexedScreen screen_{};
    std::array<uint8_t, 768> colours_{};
    std::vector<uint32_t> rgb_;
    std::array<Colours, platform::screenHeight> rowColours_{};  // the colours each row of screen_ shows
    bool known_ = false;
};

}  // namespace host
