// Speed of pasting image blocks, one 10 × 10 tile, one 20 × 20 cell, rove's
// maze view (81 cells of 20 × 20) and fief's tile map (640 tiles of 10 × 10),
// each beside copies of the same bytes to the same places: the floor, rows of
// a size fixed when compiled, which the compiler turns into a few moves each;
// and, as the paste does it, one library memcpy a row of a size read at run time.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/machine.h"
#include "rove/maze.h"
#include "rove/rove.h"
#include "support/test_host.h"

namespace {

// Block size and how many are pasted side by side and one under another.
struct Redraw {
    int blockSize, columns, rows;
};
constexpr Redraw oneTile{10, 1, 1};
constexpr Redraw oneCell{20, 1, 1};
constexpr Redraw tileMap{10, 32, 20};

// Where the single blocks go: away from the corner, as in a real picture.
constexpr int singleLeft = 100, singleTop = 50;

std::vector<int16_t> patternedBlock(int size) {
    std::vector<int16_t> table(platform::blockWords(size, size));
    table[0] = int16_t(8 * size), table[1] = int16_t(size);
    auto* pixels = reinterpret_cast<uint8_t*>(table.data()) + 4;
    for (int i = 0; i < size * size; ++i) pixels[i] = uint8_t(i * 37);
    return table;
}

int leftOf(const Redraw& r, int i) { return r.columns == 1 ? singleLeft : i * r.blockSize; }
int topOf(const Redraw& r, int j) { return r.rows == 1 ? singleTop : j * r.blockSize; }

void pasteBlocks(benchmark::State& state, Redraw r) {
    testing_support::TestHost host;
    platform::Machine m{host, "BENCH   "};
    m.setScreenMode(platform::graphicsMode);
    const std::vector<int16_t> block = patternedBlock(r.blockSize);
    for (auto _ : state) {
        for (int j = 0; j < r.rows; ++j)
            for (int i = 0; i < r.columns; ++i)
                m.pasteBlock(int16_t(leftOf(r, i)), int16_t(topOf(r, j)), block, 0, platform::pastePset);
        benchmark::DoNotOptimize(m.picture().data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * r.rows * r.columns);
}

// The same bytes to the same places, one memcpy a row.
void copyRows(benchmark::State& state, Redraw r) {
    platform::IndexedScreen screen{};
    const std::vector<int16_t> block = patternedBlock(r.blockSize);
    const auto* pixels = reinterpret_cast<const uint8_t*>(block.data()) + 4;
    // The size comes from the block's header, as it does for a paste.
    const size_t size = size_t(block[1]);
    for (auto _ : state) {
        for (int j = 0; j < r.rows; ++j)
            for (int i = 0; i < r.columns; ++i)
                for (size_t row = 0; row < size; ++row)
                    std::memcpy(&screen[(topOf(r, j) + row) * platform::screenWidth + leftOf(r, i)],
                                pixels + row * size, size);
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * r.rows * r.columns);
}

// The floor: the same rows, their size known when compiled.
template <size_t size>
void copyRowsOf(benchmark::State& state, Redraw r) {
    platform::IndexedScreen screen{};
    const std::vector<int16_t> block = patternedBlock(int(size));
    const auto* pixels = reinterpret_cast<const uint8_t*>(block.data()) + 4;
    for (auto _ : state) {
        for (int j = 0; j < r.rows; ++j)
            for (int i = 0; i < r.columns; ++i)
                for (size_t row = 0; row < size; ++row)
                    std::memcpy(&screen[(topOf(r, j) + row) * platform::screenWidth + leftOf(r, i)],
                                pixels + row * size, size);
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * r.rows * r.columns);
}

void copyFixedRows(benchmark::State& state, Redraw r) {
    if (r.blockSize == 10) return copyRowsOf<10>(state, r);
    copyRowsOf<20>(state, r);
}

// rove's own redraw of its window, on the maze of a run started at midnight.
void drawView(benchmark::State& state) {
    testing_support::TestHost host;
    platform::Machine m{host, rove::moduleName};
    rove::RoveState s;
    rove::startRove(m, s);
    for (auto _ : state) {
        rove::drawView(m, s);
        benchmark::DoNotOptimize(m.picture().data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 81);
}

// The window's 81 cells copied row by row to the places drawView pastes them.
void copyView(benchmark::State& state) {
    platform::IndexedScreen screen{};
    const std::vector<int16_t> block = patternedBlock(rove::cellPixels);
    const auto* pixels = reinterpret_cast<const uint8_t*>(block.data()) + 4;
    const size_t size = size_t(block[1]);
    for (auto _ : state) {
        for (int i = -rove::viewReach; i <= rove::viewReach; ++i)
            for (int j = -rove::viewReach; j <= rove::viewReach; ++j) {
                uint8_t* at = &screen[(rove::viewCentreTop + rove::cellPixels * j) * platform::screenWidth +
                                      rove::viewCentreLeft + rove::cellPixels * i];
                for (size_t row = 0; row < size; ++row)
                    std::memcpy(at + row * platform::screenWidth, pixels + row * size, size);
            }
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 81);
}

// The window's 81 cells as rows of a size fixed when compiled.
void copyViewFixed(benchmark::State& state) {
    platform::IndexedScreen screen{};
    constexpr size_t size = rove::cellPixels;
    const std::vector<int16_t> block = patternedBlock(int(size));
    const auto* pixels = reinterpret_cast<const uint8_t*>(block.data()) + 4;
    for (auto _ : state) {
        for (int i = -rove::viewReach; i <= rove::viewReach; ++i)
            for (int j = -rove::viewReach; j <= rove::viewReach; ++j) {
                uint8_t* at = &screen[(rove::viewCentreTop + rove::cellPixels * j) * platform::screenWidth +
                                      rove::viewCentreLeft + rove::cellPixels * i];
                for (size_t row = 0; row < size; ++row)
                    std::memcpy(at + row * platform::screenWidth, pixels + row * size, size);
            }
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 81);
}

BENCHMARK_CAPTURE(pasteBlocks, tile10, oneTile);
BENCHMARK_CAPTURE(copyRows, tile10, oneTile);
BENCHMARK_CAPTURE(pasteBlocks, cell20, oneCell);
BENCHMARK_CAPTURE(copyRows, cell20, oneCell);
BENCHMARK_CAPTURE(pasteBlocks, tileMap, tileMap);
BENCHMARK_CAPTURE(copyRows, tileMap, tileMap);
BENCHMARK(drawView);
BENCHMARK(copyView);
BENCHMARK_CAPTURE(copyFixedRows, tile10, oneTile);
BENCHMARK_CAPTURE(copyFixedRows, cell20, oneCell);
BENCHMARK_CAPTURE(copyFixedRows, tileMap, tileMap);
BENCHMARK(copyViewFixed);

}  // namespace

BENCHMARK_MAIN();
