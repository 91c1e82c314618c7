// Speed of the presentation's conversion of the picture through the colour
// table into 32-bit pixels, beside its floor: the plain scalar table lookup of
// the same pixels (no vector form: without byte permutes a processor looks
// each pixel up alone). And, apart, the memory traffic: the 64 000 bytes read
// and the 256 000 written, which is no floor for a lookup (a copy of them runs
// from one cache level or another from run to run). And the presentation's
// own conversion of a frame whose colours turn: only the rows that show them.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "host/common/picture.h"
#include "host/common/shown_picture.h"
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

// The picture as the window shows it after a frame of fief's demo world: 90
// of the 200 rows show the cycled colours 224 to 255, which turn by one
// entry, and 30 rows are drawn again (actors that moved). Against the whole
// picture converted (pictureToRgb), as each such frame once was.
void showCycledFrame(benchmark::State& state) {
    testing_support::TestHost host;
    platform::Machine m{host, "BENCH   "};
    m.setScreenMode(platform::graphicsMode);
    for (int16_t y = 0; y < platform::screenHeight; ++y)
        for (int16_t x = 0; x < platform::screenWidth; ++x)
            m.plotPoint(x, y, int16_t(y % 20 < 9 ? 224 + x % 32 : (x + y) * 7 % 200));
    host::ShownPicture shown;
    shown.show(m, true);
    int16_t frame = 0;
    for (auto _ : state) {
        // The colour ports written as a colour step writes them: 224 to 255, each one on.
        const platform::PaletteEntry first = m.colourTable().entry(224);
        m.dacWrite(platform::dacWriteIndexPort, 224);
        for (int i = 224; i < 256; ++i) {
            const platform::PaletteEntry e = i < 255 ? m.colourTable().entry(i + 1) : first;
            for (uint8_t c : {e.red, e.green, e.blue}) m.dacWrite(platform::dacDataPort, c);
        }
        frame = int16_t((frame + 1) % platform::screenWidth);
        for (int16_t y = 5; y < platform::screenHeight; y += 6) m.plotPoint(frame, y, int16_t(frame % 200));
        benchmark::DoNotOptimize(shown.show(m, false));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * pixels * sizeof(uint32_t));
}

BENCHMARK(pictureToRgb);
BENCHMARK(showCycledFrame);
BENCHMARK(scalarLookup);
BENCHMARK(pictureTraffic);
BENCHMARK(memcpyPicture);

}  // namespace

BENCHMARK_MAIN();
