// Which rows of the picture look different from what is shown. Each row's set
// of colour numbers is kept beside it (worked out again only when its numbers
// change), so that a changed colour entry (fief's cycled water, a fade) is
// looked up in 200 sets rather than in 64 000 pixels; the rows found are
// exactly those whose 0xRRGGBB words changed, since no two colour entries
// that differ convert to the same word.
#include "host/common/shown_picture.h"

#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "host/common/picture.h"

namespace host {

namespace {

bool anyOf(const std::array<uint64_t, 4>& a, const std::array<uint64_t, 4>& b) {
    return ((a[0] & b[0]) | (a[1] & b[1]) | (a[2] & b[2]) | (a[3] & b[3])) != 0;
}

}  // namespace

ShownPicture::Rows ShownPicture::show(const platform::Machine& m, bool whole) {
    whole = whole || !known_;
    const std::array<uint8_t, 768>& colours = m.colourTable().rgb;
    Colours changedColours{};
    if (!whole && colours != colours_)
        for (int c = 0; c < 256; ++c)
            if (std::memcmp(&colours[3 * c], &colours_[3 * c], 3) != 0) changedColours[c / 64] |= uint64_t(1) << c % 64;
    const std::array<uint32_t, 256> table = rgbWords(m);
    Rows changed{};
    for (int y = 0; y < platform::screenHeight; ++y) {
        const size_t at = size_t(y) * platform::screenWidth;
        const uint8_t* numbers = m.picture().data() + at;
        const bool renumbered = whole || std::memcmp(numbers, screen_.data() + at, platform::screenWidth) != 0;
        changed[y] = renumbered || anyOf(rowColours_[y], changedColours);
        if (!changed[y]) continue;
        uint32_t* words = rgb_.data() + at;
        for (int x = 0; x < platform::screenWidth; ++x) words[x] = table[numbers[x]];
        if (renumbered) noteColours(numbers, y);
    }
    colours_ = colours;
    known_ = true;
    return changed;
}

void ShownPicture::noteColours(const uint8_t* numbers, int y) {
    // A byte a colour first (stores that do not wait on one another), then
    // their top bits packed.
    alignas(16) std::array<uint8_t, 256> seen{};
    for (int x = 0; x < platform::screenWidth; ++x) seen[numbers[x]] = 0x80;
    Colours& shown = rowColours_[y];
#ifdef __SSE2__
    for (int c = 0; c < 256; c += 16) {
        const auto bits =
            uint64_t(uint16_t(_mm_movemask_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(&seen[c])))));
        if (c % 64 == 0) shown[c / 64] = 0;
        shown[c / 64] |= bits << c % 64;
    }
#else
    shown = {};
    for (int c = 0; c < 256; ++c) shown[c / 64] |= uint64_t(seen[c] >> 7) << c % 64;
#endif
    std::memcpy(screen_.data() + size_t(y) * platform::screenWidth, numbers, platform::screenWidth);
}

}  // namespace host
