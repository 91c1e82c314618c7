// Scaling the picture: each picture row is spread across once, then each window
// row is a copy of one of those rows or a mix of two neighbours.
#include "host/sdl/picture_scaler.h"

#include <cstring>
#ifdef __SSE2__
#include <immintrin.h>
#endif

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

// A window row between two spread rows: every byte of them (the three channels
// and the zero top byte) mixed as mix() does, in 16-bit sums, which the compiler
// runs many at a time.
__attribute__((target_clones("avx2", "default"))) void mixRows(const uint32_t* upper, const uint32_t* lower,
                                                               uint32_t* out, int width, int weight) {
    const auto* a = reinterpret_cast<const uint8_t*>(upper);
    const auto* b = reinterpret_cast<const uint8_t*>(lower);
    auto* o = reinterpret_cast<uint8_t*>(out);
    const uint16_t keep = uint16_t(256 - weight), take = uint16_t(weight);
    for (int i = 0; i < width * 4; ++i) o[i] = uint8_t(uint16_t(a[i] * keep + b[i] * take) >> 8);
}

// A picture row spread to `factor` window pixels a picture pixel, none mixed.
template <int factor>
void repeatEach(const uint32_t* in, uint32_t* wide) {
    for (int p = 0; p < platform::screenWidth; ++p)
        for (int k = 0; k < factor; ++k) wide[factor * p + k] = in[p];
}

#ifdef __SSE2__
// The window as it opens (three window pixels a picture pixel) with AVX2's
// wider stores where the processor has them: eight picture pixels make three
// stores of eight.
__attribute__((target("avx2"))) void repeatThreeWide(const uint32_t* in, uint32_t* wide) {
    static_assert(platform::screenWidth % 8 == 0);
    const __m256i first = _mm256_setr_epi32(0, 0, 0, 1, 1, 1, 2, 2);
    const __m256i second = _mm256_setr_epi32(2, 3, 3, 3, 4, 4, 4, 5);
    const __m256i third = _mm256_setr_epi32(5, 5, 6, 6, 6, 7, 7, 7);
    for (int p = 0; p < platform::screenWidth; p += 8, wide += 24) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + p));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(wide), _mm256_permutevar8x32_epi32(v, first));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(wide + 8), _mm256_permutevar8x32_epi32(v, second));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(wide + 16), _mm256_permutevar8x32_epi32(v, third));
    }
}

// Square pixels on a full-HD screen (five window pixels a picture pixel):
// eight picture pixels make five stores of eight.
__attribute__((target("avx2"))) void repeatFiveWide(const uint32_t* in, uint32_t* wide) {
    const __m256i spreads[5] = {_mm256_setr_epi32(0, 0, 0, 0, 0, 1, 1, 1), _mm256_setr_epi32(1, 1, 2, 2, 2, 2, 2, 3),
                                _mm256_setr_epi32(3, 3, 3, 3, 4, 4, 4, 4), _mm256_setr_epi32(4, 5, 5, 5, 5, 5, 6, 6),
                                _mm256_setr_epi32(6, 6, 6, 7, 7, 7, 7, 7)};
    for (int p = 0; p < platform::screenWidth; p += 8, wide += 40) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + p));
        for (int k = 0; k < 5; ++k)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(wide + 8 * k), _mm256_permutevar8x32_epi32(v, spreads[k]));
    }
}

// Four pixels of a mixed with b, as mixRows does, in 16-bit lanes.
__attribute__((target("avx2"))) inline __m256i mixFour(const uint32_t* a, const uint32_t* b, __m256i keep,
                                                       __m256i take) {
    const __m256i wa = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)));
    const __m256i wb = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b)));
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(wa, keep), _mm256_mullo_epi16(wb, take)), 8);
}

// Two picture rows mixed as mixRows does and spread three times across, in
// one pass: eight pixels of each, their bytes mixed in 16-bit sums, packed
// back (which leaves the pixels in the order 0 1 4 5 2 3 6 7) and spread.
__attribute__((target("avx2"))) void mixRepeatThreeWide(const uint32_t* upper, const uint32_t* lower, int weight,
                                                        uint32_t* wide) {
    const __m256i keep = _mm256_set1_epi16(int16_t(256 - weight)), take = _mm256_set1_epi16(int16_t(weight));
    const __m256i first = _mm256_setr_epi32(0, 0, 0, 1, 1, 1, 4, 4);
    const __m256i second = _mm256_setr_epi32(4, 5, 5, 5, 2, 2, 2, 3);
    const __m256i third = _mm256_setr_epi32(3, 3, 6, 6, 6, 7, 7, 7);
    for (int p = 0; p < platform::screenWidth; p += 8, wide += 24) {
        const __m256i v = _mm256_packus_epi16(mixFour(upper + p, lower + p, keep, take),
                                              mixFour(upper + p + 4, lower + p + 4, keep, take));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(wide), _mm256_permutevar8x32_epi32(v, first));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(wide + 8), _mm256_permutevar8x32_epi32(v, second));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(wide + 16), _mm256_permutevar8x32_epi32(v, third));
    }
}

const bool hasAvx2 = __builtin_cpu_supports("avx2");

// The window's usual sizes, four picture pixels at a time: a b c d become
// a a a b, b b c c, c d d d (three), a a b b, c c d d (two), and so on for
// four and five (square pixels on larger screens).
template <>
void repeatEach<3>(const uint32_t* in, uint32_t* wide) {
    if (hasAvx2) return repeatThreeWide(in, wide);
    static_assert(platform::screenWidth % 4 == 0);
    for (int p = 0; p < platform::screenWidth; p += 4, wide += 12) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(wide), _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 0, 0)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(wide + 4), _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 2, 1, 1)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(wide + 8), _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 3, 2)));
    }
}

template <>
void repeatEach<5>(const uint32_t* in, uint32_t* wide) {
    if (hasAvx2) return repeatFiveWide(in, wide);
    for (int p = 0; p < platform::screenWidth; p += 4, wide += 20) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(wide), _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 0, 0, 0)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(wide + 4), _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 1, 1, 0)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(wide + 8), _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 2, 1, 1)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(wide + 12), _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 2, 2, 2)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(wide + 16), _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 3, 3)));
    }
}

template <>
void repeatEach<4>(const uint32_t* in, uint32_t* wide) {
    for (int p = 0; p < platform::screenWidth; p += 4, wide += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(wide), _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 0, 0, 0)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(wide + 4), _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 1, 1, 1)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(wide + 8), _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 2, 2, 2)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(wide + 12), _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 3, 3)));
    }
}

template <>
void repeatEach<2>(const uint32_t* in, uint32_t* wide) {
    for (int p = 0; p < platform::screenWidth; p += 4, wide += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(wide), _mm_unpacklo_epi32(v, v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(wide + 4), _mm_unpackhi_epi32(v, v));
    }
}
#endif

}  // namespace

void PictureScaler::setSize(int width, int height) {
    if (width == this->width() && height == this->height()) return;
    columns_ = spreadAxis(platform::screenWidth, width);
    rows_ = spreadAxis(platform::screenHeight, height);
    wideRows_.assign(size_t(width) * 2, 0);
    // The taps of a spread go through the picture pixels in order, and a mixing
    // tap is the last of its picture pixel, the next one beginning after it: a
    // row is spread by runs, with no test a window pixel.
    columnRuns_.assign(platform::screenWidth, {});
    for (const Tap& t : columns_) {
        Run& run = columnRuns_[t.source];
        if (t.nextWeight == 0)
            ++run.copies;
        else
            run.mixWeight = t.nextWeight;
    }
    repeat_ = 0;
    if (width % platform::screenWidth == 0) repeat_ = width / platform::screenWidth;
}

void PictureScaler::spreadRow(const uint32_t* in, uint32_t* wide) const {
    switch (repeat_) {
        case 1: return repeatEach<1>(in, wide);
        case 2: return repeatEach<2>(in, wide);
        case 3: return repeatEach<3>(in, wide);
        case 4: return repeatEach<4>(in, wide);
        case 5: return repeatEach<5>(in, wide);
        case 6: return repeatEach<6>(in, wide);
        default: break;
    }
    for (int p = 0; p < platform::screenWidth; ++p) {
        const Run run = columnRuns_[p];
        const uint32_t v = in[p];
        for (int k = 0; k < run.copies; ++k) *wide++ = v;
        if (run.mixWeight != 0) *wide++ = mix(v, in[p + 1], run.mixWeight);
    }
}

const uint32_t* PictureScaler::spreadRowOf(const uint32_t* picture, int pictureRow) {
    const int slot = pictureRow & 1;
    uint32_t* wide = wideRows_.data() + size_t(slot) * width();
    if (spreadFrom_[slot] != pictureRow) {
        spreadRow(picture + pictureRow * platform::screenWidth, wide);
        spreadFrom_[slot] = pictureRow;
    }
    return wide;
}

void PictureScaler::scaleRows(const uint32_t* picture, RowSpan rows, uint32_t* out, int pitchWords) {
    const int width = this->width();
    // Each window pixel is written once. At two to five window pixels a
    // picture pixel (spread four or eight pixels a store) a row is spread
    // straight from the picture; otherwise window rows go down the
    // picture rows in order, so the two spread rows a window row is made of
    // are the last two spread, which stay in the nearest cache.
    spreadFrom_ = {-1, -1};
    for (int y = rows.first; y < rows.end; ++y) {
        const Tap& t = rows_[y];
        uint32_t* row = out + size_t(y - rows.first) * pitchWords;
        if (t.nextWeight == 0 && repeat_ >= 2 && repeat_ <= 5) {
            spreadRow(picture + t.source * platform::screenWidth, row);
        } else if (t.nextWeight == 0) {
            std::memcpy(row, spreadRowOf(picture, t.source), width * sizeof(uint32_t));
        } else if (repeat_ != 0) {
            // With no mixed columns, the mix of two spread rows is the spread
            // of the two picture rows' mix: a third of the mixing.
            const uint32_t* in = picture + t.source * platform::screenWidth;
#ifdef __SSE2__
            if (repeat_ == 3 && hasAvx2) {
                mixRepeatThreeWide(in, in + platform::screenWidth, t.nextWeight, row);
                continue;
            }
#endif
            mixRows(in, in + platform::screenWidth, mixed_.data(), platform::screenWidth, t.nextWeight);
            spreadRow(mixed_.data(), row);
        } else {
            mixRows(spreadRowOf(picture, t.source), spreadRowOf(picture, t.source + 1), row, width, t.nextWeight);
        }
    }
}

std::span<const PictureScaler::RowSpan> PictureScaler::rowsShowing(const ChangedRows& changed) {
    size_t count = 0;
    for (int y = 0; y < height(); ++y) {
        const Tap& t = rows_[y];
        if (!changed[t.source] && !(t.nextWeight != 0 && changed[t.source + 1])) continue;
        if (count > 0 && spans_[count - 1].end == y)
            spans_[count - 1].end = y + 1;
        else
            spans_[count++] = {y, y + 1};
    }
    return {spans_.data(), count};
}

}  // namespace host
