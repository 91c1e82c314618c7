// Speed of the boundary fill of the whole empty screen, beside a memset of its
// 64 000 bytes: the floor of painting every pixel once.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/machine.h"
#include "support/test_host.h"

namespace {

void floodFill(benchmark::State& state) {
    testing_support::TestHost host;
    platform::Machine m{host, "BENCH   "};
    m.setScreenMode(platform::graphicsMode);
    int16_t paint = 1;
    for (auto _ : state) {
        m.floodFill(160, 100, paint, -1);  // every pixel holds the other colour
        paint = int16_t(3 - paint);
        benchmark::DoNotOptimize(m.picture().data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * platform::screenWidth * platform::screenHeight);
}

void memsetScreen(benchmark::State& state) {
    platform::IndexedScreen screen{};
    uint8_t paint = 1;
    for (auto _ : state) {
        std::memset(screen.data(), paint, screen.size());
        paint = uint8_t(3 - paint);
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * platform::screenWidth * platform::screenHeight);
}

BENCHMARK(floodFill);
BENCHMARK(memsetScreen);

}  // namespace

BENCHMARK_MAIN();
