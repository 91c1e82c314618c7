// Speed of the presentation's conversion of the picture through the colour
// table into 32-bit pixels, beside a memcpy of the 256 000 bytes it writes.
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
BENCHMARK(memcpyPicture);

}  // namespace

BENCHMARK_MAIN();
