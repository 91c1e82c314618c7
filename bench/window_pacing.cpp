// Real durations of the machine's waits under the window host's pacing: the
// modal screens' 7 001-step wait, the error report's 200 000-step pause and
// the fade-in's 17 408 colour-port writes (about 35 ms, 1 s and 0.5 s).
#include <benchmark/benchmark.h>

#include "host/sdl/sdl_host.h"
#include "platform/machine.h"

namespace {

void countLoop(benchmark::State& state) {
    host::SdlHost host;
    platform::Machine m(host, "BENCH   ");
    for (auto _ : state) m.countLoop(state.range(0));
}
BENCHMARK(countLoop)->Arg(7001)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(countLoop)->Arg(200'000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void colourPortWrites(benchmark::State& state) {
    host::SdlHost host;
    platform::Machine m(host, "BENCH   ");
    for (auto _ : state) {
        m.dacWrite(platform::dacWriteIndexPort, 0);
        for (int i = 0; i < 17'408; ++i) m.dacWrite(platform::dacDataPort, uint8_t(i & 63));
    }
}
BENCHMARK(colourPortWrites)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
