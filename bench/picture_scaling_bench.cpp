// Speed of bringing the 320 × 200 picture to the window's size (the window's
// work at every presentation) against writing the same window pixels with
// memset, the least any presentation at that size costs (the scaler reads a
// tenth of what it writes), and against a plain copy of them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "host/sdl/picture_scaler.h"
#include "platform/machine.h"

namespace {

struct WindowSize {
    int width, height;
};
constexpr WindowSize opening{960, 720};         // the window as it opens
constexpr WindowSize fullHd{1440, 1080};        // 4 : 3 on a full-HD screen
constexpr WindowSize squareFullHd{1600, 1000};  // square pixels (5 ×) on a full-HD screen

std::vector<uint32_t> picture() {
    std::vector<uint32_t> p(platform::screenWidth * platform::screenHeight);
    for (size_t i = 0; i < p.size(); ++i) p[i] = uint32_t(i * 2654435761u) & 0xFFFFFF;
    return p;
}

void scaleTo(benchmark::State& state, WindowSize size) {
    const std::vector<uint32_t> in = picture();
    std::vector<uint32_t> out(size_t(size.width) * size.height);
    host::PictureScaler scaler;
    scaler.setSize(size.width, size.height);
    for (auto _ : state) {
        scaler.scale(in.data(), out.data(), size.width);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * size.width * size.height);
}

void copyOf(benchmark::State& state, WindowSize size) {
    const std::vector<uint32_t> in(size_t(size.width) * size.height, 0x123456);
    std::vector<uint32_t> out(in.size());
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), in.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * size.width * size.height);
}

void memsetOf(benchmark::State& state, WindowSize size) {
    std::vector<uint32_t> out(size_t(size.width) * size.height);
    int value = 0;
    for (auto _ : state) {
        std::memset(out.data(), ++value & 0xFF, out.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * size.width * size.height);
}

BENCHMARK_CAPTURE(memsetOf, opening, opening);
BENCHMARK_CAPTURE(memsetOf, fullHd, fullHd);
BENCHMARK_CAPTURE(memsetOf, squareFullHd, squareFullHd);
BENCHMARK_CAPTURE(copyOf, opening, opening);
BENCHMARK_CAPTURE(scaleTo, opening, opening);
BENCHMARK_CAPTURE(copyOf, fullHd, fullHd);
BENCHMARK_CAPTURE(scaleTo, fullHd, fullHd);
BENCHMARK_CAPTURE(copyOf, squareFullHd, squareFullHd);
BENCHMARK_CAPTURE(scaleTo, squareFullHd, squareFullHd);

}  // namespace

BENCHMARK_MAIN();
