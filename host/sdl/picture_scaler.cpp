// Scaling the picture: each picture row is spread across once, then each window
// row is a copy of one of those rows or a mix of two neighbours.
#include "host/sdl/picture_scaler.h"

#include <cstring>

#include "platform/machine.h"

namespace host {

namespace {

// a mixed with weight / 256 of b, channel by channel: red and blue share one
// multiplication, green has its own.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t weight) {
    uint32_t redBlue = (a & 0xFF00FF) * (256 - weight) + (b & 0xFF00FF) * weight;
    uint32_t green = (a & 0x00FF00) * (256 - weight) + (b & 0x00FF00) * weight;
    return (redBlue >> 8 & 0xFF00FF) | (green >> 8 & 0x00FF00);
}

}  // namespace

void PictureScaler::setSize(int width, int height) {
    if (width == this->width() && height == this->height()) return;
    columns_ = spreadAxis(platform::screenWidth, width);
    rows_ = spreadAxis(platform::screenHeight, height);
    wideRows_.assign(size_t(width) * platform::screenHeight, 0);
}

void PictureScaler::scale(const uint32_t* picture, uint32_t* out, int pitchWords) {
    const int width = this->width();
    for (int y = 0; y < platform::screenHeight; ++y) {
        const uint32_t* in = picture + y * platform::screenWidth;
        uint32_t* wide = wideRows_.data() + size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            const Tap& t = columns_[x];
            wide[x] = t.nextWeight == 0 ? in[t.source] : mix(in[t.source], in[t.source + 1], t.nextWeight);
        }
    }
    for (int y = 0; y < height(); ++y) {
        const Tap& t = rows_[y];
        const uint32_t* upper = wideRows_.data() + size_t(t.source) * width;
        uint32_t* row = out + size_t(y) * pitchWords;
        if (t.nextWeight == 0) {
            std::memcpy(row, upper, width * sizeof(uint32_t));
        } else {
            const uint32_t* lower = upper + width;
            for (int x = 0; x < width; ++x) row[x] = mix(upper[x], lower[x], t.nextWeight);
        }
    }
}

}  // namespace host
