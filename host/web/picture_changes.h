// What of the picture differs from what the page last showed: the smallest
// rectangle holding every pixel whose colour number or whose colour changed,
// so that only that much is converted and drawn. Free of Emscripten, so that
// it is tested natively.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "host/common/picture.h"
#include "platform/machine.h"

namespace host {

struct PictureRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

class PictureChanges {
public:
    // The changes of m's picture since shown(m); all of it when nothing is known
    // to be shown.
    PictureRect changed(const platform::Machine& m) const {
        using platform::screenHeight, platform::screenWidth;
        if (!known_) return {0, 0, screenWidth, screenHeight};
        const auto& rgb = m.colourTable().rgb;
        std::array<bool, 256> recoloured{};
        bool anyRecoloured = false;
        for (int i = 0; i < 256; ++i) {
            recoloured[i] = std::memcmp(&rgb[3 * i], &colours_[3 * i], 3) != 0;
            anyRecoloured |= recoloured[i];
        }
        const uint8_t* now = m.picture().data();
        const uint8_t* was = screen_.data();
        auto differs = [&](int p) { return now[p] != was[p] || recoloured[now[p]]; };
        int left = screenWidth, right = -1, top = -1, bottom = -1;
        for (int y = 0; y < screenHeight; ++y) {
            const int row = y * screenWidth;
            if (!anyRecoloured && std::memcmp(now + row, was + row, screenWidth) == 0) continue;
            int first = 0, last = screenWidth - 1;
            while (first < screenWidth && !differs(row + first)) ++first;
            if (first == screenWidth) continue;
            while (!differs(row + last)) --last;
            if (top < 0) top = y;
            bottom = y;
            if (first < left) left = first;
            if (last > right) right = last;
        }
        if (top < 0) return {};
        return {left, top, right - left + 1, bottom - top + 1};
    }

    // m's picture as it stands is what the page shows.
    void shown(const platform::Machine& m) {
        screen_ = m.picture();
        colours_ = m.colourTable().rgb;
        known_ = true;
    }

    // What the page shows is no longer known (a new screen mode).
    void forget() { known_ = false; }

private:
    platform::IndexedScreen screen_{};
    std::array<uint8_t, 768> colours_{};
    bool known_ = false;
};

// The pixels of `rect` through the colour table, written where they lie in a
// whole picture of 4 bytes a pixel (red, green, blue, opaque alpha).
inline void rectToRgba(const platform::Machine& m, PictureRect rect, uint8_t* rgba) {
    std::array<std::array<uint8_t, 4>, 256> table;
    for (int i = 0; i < 256; ++i) {
        platform::PaletteEntry e = m.colourTable().entry(i);
        table[i] = {eightBit(e.red), eightBit(e.green), eightBit(e.blue), 0xFF};
    }
    const uint8_t* picture = m.picture().data();
    for (int y = rect.y; y < rect.y + rect.height; ++y)
        for (int p = y * platform::screenWidth + rect.x, end = p + rect.width; p < end; ++p)
            std::memcpy(rgba + 4 * p, &table[picture[p]], 4);
}

}  // namespace host
