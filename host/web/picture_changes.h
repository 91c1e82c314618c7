// What of the picture differs from what the page last showed: a few
// rectangles holding every pixel whose colour number or whose colour changed,
// so that only that much is converted and drawn. Free of Emscripten, so that
// it is tested natively.
#pragma once

#include <algorithm>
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

// Up to this many rectangles, each a band of rows: limner's blinking
// cross-hair is a wide band and a tall one, far less than the rectangle round
// both.
inline constexpr int maxRects = 8;

struct PictureRects {
    std::array<PictureRect, maxRects> rects;
    int count = 0;
    bool empty() const { return count == 0; }
};

// A rectangle's cost in pixels beyond its own area: the page's drawing of it.
inline constexpr int rectCostPixels = 2000;

class PictureChanges {
public:
    // The changes of m's picture since shown(m), in bands of rows: rows
    // changed over the same columns make a band, and two bands one above the
    // other are joined while that costs fewer pixels than drawing one more
    // (rectCostPixels), or while there are too many. All of the picture when
    // nothing is known to be shown.
    PictureRects changedRects(const platform::Machine& m) const {
        std::array<PictureRect, platform::screenHeight> bands;
        int n = 0;
        forEachChangedRow(m, [&](int y, int first, int last) {
            PictureRect* band = n > 0 ? &bands[n - 1] : nullptr;
            if (band && band->y + band->height == y && band->x == first && band->width == last - first + 1)
                ++band->height;
            else
                bands[n++] = {first, y, last - first + 1, 1};
        });
        auto area = [](const PictureRect& r) { return r.width * r.height; };
        auto joined = [](const PictureRect& a, const PictureRect& b) {
            const int left = std::min(a.x, b.x), right = std::max(a.x + a.width, b.x + b.width);
            return PictureRect{left, a.y, right - left, b.y + b.height - a.y};
        };
        while (n > 1) {
            int best = 0, bestExtra = 0;
            for (int i = 0; i + 1 < n; ++i) {
                const int extra = area(joined(bands[i], bands[i + 1])) - area(bands[i]) - area(bands[i + 1]);
                if (i == 0 || extra < bestExtra) best = i, bestExtra = extra;
            }
            if (n <= maxRects && bestExtra > rectCostPixels) break;
            bands[best] = joined(bands[best], bands[best + 1]);
            std::copy(bands.begin() + best + 2, bands.begin() + n, bands.begin() + best + 1);
            --n;
        }
        PictureRects out;
        out.count = n;
        std::copy_n(bands.begin(), n, out.rects.begin());
        return out;
    }

    // The smallest rectangle holding all the changes; all of the picture when
    // nothing is known to be shown.
    PictureRect changed(const platform::Machine& m) const {
        int left = platform::screenWidth, right = -1, top = -1, bottom = -1;
        forEachChangedRow(m, [&](int y, int first, int last) {
            if (top < 0) top = y;
            bottom = y;
            left = std::min(left, first);
            right = std::max(right, last);
        });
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
    // row(y, first, last) for each row with changes, top to bottom: the first
    // and last changed pixel. Every row, whole, when nothing is known.
    template <typename Row>
    void forEachChangedRow(const platform::Machine& m, Row row) const {
        using platform::screenHeight, platform::screenWidth;
        if (!known_) {
            for (int y = 0; y < screenHeight; ++y) row(y, 0, screenWidth - 1);
            return;
        }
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
        for (int y = 0; y < screenHeight; ++y) {
            const int start = y * screenWidth;
            if (!anyRecoloured && std::memcmp(now + start, was + start, screenWidth) == 0) continue;
            int first = 0, last = screenWidth - 1;
            while (first < screenWidth && !differs(start + first)) ++first;
            if (first == screenWidth) continue;
            while (!differs(start + last)) --last;
            row(y, first, last);
        }
    }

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
