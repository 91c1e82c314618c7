// Speed of the picture redraws built from pasted blocks (the maze view, the
// tile map) against plain row copies of the same bytes, and of a full-screen fill.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/machine.h"
#include "support/test_host.h"

namespace {

struct Redraw {
    int blockSize, columns, rows;
};
constexpr Redraw mazeView{20, 9, 9};   // 81 cells of 20 × 20
constexpr Redraw tileMap{10, 32, 20};  // 640 tiles of 10 × 10

std::vector<int16_t> patternedBlock(int size) {
    std::vector<int16_t> table(platform::blockWords(size, size));
    table[0] = int16_t(8 * size), table[1] = int16_t(size);
    auto* pixels = reinterpret_cast<uint8_t*>(table.data()) + 4;
    for (int i = 0; i < size * size; ++i) pixels[i] = uint8_t(i * 37);
    return table;
}

void pasteRedraw(benchmark::State& state, Redraw r) {
    testing_support::TestHost host;
    platform::Machine m{host, "BENCH   "};
    m.setScreenMode(13);
    const std::vector<int16_t> block = patternedBlock(r.blockSize);
    for (auto _ : state) {
        for (int j = 0; j < r.rows; ++j)
            for (int i = 0; i < r.columns; ++i)
                m.pasteBlock(int16_t(i * r.blockSize), int16_t(j * r.blockSize), block, 0, platform::pastePset);
        benchmark::DoNotOptimize(m.picture().data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * r.rows * r.columns);
}

// The same bytes to the same places, with no checks and no machine.
void copyRedraw(benchmark::State& state, Redraw r) {
    platform::IndexedScreen screen{};
    const std::vector<int16_t> block = patternedBlock(r.blockSize);
    const auto* pixels = reinterpret_cast<const uint8_t*>(block.data()) + 4;
    // The size comes from the block's header, as it does for a paste.
    const size_t size = size_t(block[1]);
    for (auto _ : state) {
        for (int j = 0; j < r.rows; ++j)
            for (int i = 0; i < r.columns; ++i)
                for (size_t row = 0; row < size; ++row)
                    std::memcpy(&screen[(j * size + row) * platform::screenWidth + i * size], pixels + row * size,
                                size);
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * r.rows * r.columns);
}

void fullScreenFill(benchmark::State& state) {
    testing_support::TestHost host;
    platform::Machine m{host, "BENCH   "};
    m.setScreenMode(13);
    int16_t paint = 1;
    for (auto _ : state) {
        m.floodFill(160, 100, paint, -1);  // every pixel holds the other colour
        paint = int16_t(3 - paint);
        benchmark::DoNotOptimize(m.picture().data());
    }
    state.SetItemsProcessed(state.iterations() * platform::screenWidth * platform::screenHeight);
}

BENCHMARK_CAPTURE(pasteRedraw, mazeView, mazeView);
BENCHMARK_CAPTURE(copyRedraw, mazeView, mazeView);
BENCHMARK_CAPTURE(pasteRedraw, tileMap, tileMap);
BENCHMARK_CAPTURE(copyRedraw, tileMap, tileMap);
BENCHMARK(fullScreenFill);

}  // namespace

BENCHMARK_MAIN();
