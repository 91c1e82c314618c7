// Speed of the presentation's conversion of the picture through the colour
// table into 32-bit pixels, beside its floor: the plain scalar table lookup of
// the same pixels (no vector form: without byte permutes a processor looks
// each pixel up alone). And, apart, the memory traffic: the 64 000 bytes read
// and the 256 000 written, which is no floor for a lookup (a copy of them runs
// from one cache level or another from run to run).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "host/common/picture.h"
#include "platform/machine.h"
#include "support/test_host.h"

namespace {

constexpr size_t pixels = platform::screenWidth * platform::screenHeight;

void pictureToRgb(benchmark::State& state) {
    testing_support::TestHost host;
    platform::Machine m{host, "BENCH   "};
    m.setScreenMode(platform::graphicsMode);
    // Every colour number, so that every table entry is looked up.
    std::vector<int16_t> block(platform::blockWords(256, 1));
    block[0] = 8 * 256, block[1] = 1;
    for (int i = 0; i < 256; ++i) reinterpret_cast<uint8_t*>(block.data())[4 + i] = uint8_t(i * 7);
    for (int16_t y = 0; y < platform::screenHeight; ++y)
        m.pasteBlock(int16_t(y % 64), y, block, 0, platform::pastePset);
    std::vector<uint32_t> out(pixels);
    for (auto _ : state) {
        host::pictureToRgb(m, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * pixels * sizeof(uint32_t));
}

// The picture the conversion benchmarks look up: every colour number, so
// that every table entry is used.
std::vector<uint8_t> everyColour() {
    std::vector<uint8_t> in(pixels);
    for (size_t i = 0; i < pixels; ++i) in[i] = uint8_t(i * 7);
    return in;
}

__attribute__((optimize("no-tree-vectorize"))) void lookUpEach(const uint8_t* in, const uint32_t* table,
                                                               uint32_t* out) {
    for (size_t p = 0; p < pixels; ++p) out[p] = table[in[p]];
}

void scalarLookup(benchmark::State& state) {
    const std::vector<uint8_t> in = everyColour();
    uint32_t table[256];
    for (int i = 0; i < 256; ++i) table[i] = uint32_t(i) * 0x010101;
    std::vector<uint32_t> out(pixels);
    for (auto _ : state) {
        lookUpEach(in.data(), table, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * pixels * sizeof(uint32_t));
}

// Reading the picture's bytes and writing the converted words, without a lookup.
void pictureTraffic(benchmark::State& state) {
    const std::vector<uint8_t> in = everyColour();
    std::vector<uint32_t> out(pixels);
    for (auto _ : state) {
        uint64_t sum = 0;
        const auto* words = reinterpret_cast<const uint64_t*>(in.data());
        for (size_t i = 0; i < pixels / 8; ++i) sum += words[i];
        benchmark::DoNotOptimize(sum);
        std::memset(out.data(), int(sum & 1), pixels * sizeof(uint32_t));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * pixels * sizeof(uint32_t));
}

void memcpyPicture(benchmark::State& state) {
    std::vector<uint32_t> in(pixels, 0x00AA00), out(pixels);
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), pixels * sizeof(uint32_t));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * pixels * sizeof(uint32_t));
}

BENCHMARK(pictureToRgb);
BENCHMARK(scalarLookup);
BENCHMARK(pictureTraffic);
BENCHMARK(memcpyPicture);

}  // namespace

BENCHMARK_MAIN();
