// The actor pass of one frame: 19 actors wandering at random, and the worst a
// script can make of it, 19 turns that never end by themselves until the
// turn's bound stops them: searching the map at every pass, or jumping at
// every step to a label at the far end of the longest script there can be.
#include <benchmark/benchmark.h>

#include "fief/frame_loop.h"
#include "fief/playfield.h"
#include "fief/script_machine.h"
#include "fief/world.h"
#include "fief/world_fixture.h"
#include "fief/world_format.h"
#include "support/test_host.h"

namespace {

using platform::Text;

constexpr int actorCells = 19;

struct ActorPass {
    testing_support::TestHost host;
    platform::Machine m{host, "BENCH   "};
    fief::FiefState s;

    explicit ActorPass(const Text& script) {
        fief_testing::blankWorld(s);
        s.scripts[1] = script;
        for (int k = 0; k < actorCells; ++k) fief_testing::put(s, 3 + k, 3 + k % 12, {fief::actor, 50, 1, 1});
        fief::placePlayerAtStart(s);
        fief::registerActors(s);
        m.setScreenMode(platform::graphicsMode);
        fief::drawPlayfield(m, s);
    }
};

void wandering(benchmark::State& state) {
    using namespace fief;
    // a random step every frame (chasing the player would jam them all around it)
    ActorPass pass(Text{char(label), 1, char(stepRandom), 0});
    int moved = 0;
    for (auto _ : state) {
        pass.s.actorPc.fill(0);
        const auto before = pass.s.actorX;
        const auto beforeY = pass.s.actorY;
        runActors(pass.m, pass.s);
        for (int e = 1; e <= pass.s.actorCount; ++e)
            moved += before[e] != pass.s.actorX[e] || beforeY[e] != pass.s.actorY[e];
    }
    state.counters["moves"] = benchmark::Counter(moved, benchmark::Counter::kAvgIterations);
}
BENCHMARK(wandering)->Unit(benchmark::kMicrosecond);

void runawayTurns(benchmark::State& state) {
    using namespace fief;
    // no cell of kind 99 exists: every step scans all 600 searched cells, then jumps back
    ActorPass pass(Text{char(label), 1, char(ifCellFound), 99, 99, 1, char(goToLabel), 1, 0});
    pass.s.actorReported.fill(true);  // the author's note is written once; keep it out of the figures
    for (auto _ : state) runActors(pass.m, pass.s);
    state.counters["position"] = pass.s.actorPc[2];
}
BENCHMARK(runawayTurns)->Unit(benchmark::kMillisecond);

// A whole frame (no key) of 19 actors whose every step is a jump to a label 1
// followed by goToLabel 1, the last four bytes of a script of the given length.
// With a length of 4 they are the whole script; with 32767 a goToLabel 1 at
// the start leads there, and a jump that scanned the script would read it all.
void runawayJumps(benchmark::State& state) {
    using namespace fief;
    const auto length = size_t(state.range(0));
    const Text loop{char(label), 1, char(goToLabel), 1};
    Text script;
    if (length > loop.size()) {
        script = {char(goToLabel), 1};
        script.resize(length - loop.size(), 0);  // codes without an operation, never reached
    }
    script += loop;
    ActorPass pass(script);
    pass.s.actorReported.fill(true);  // the author's note is written once; keep it out of the figures
    for (auto _ : state) runFrame(pass.m, pass.s);
    state.counters["position"] = pass.s.actorPc[2];
    state.counters["scriptBytes"] = double(pass.s.scripts[1].size());
}
BENCHMARK(runawayJumps)->Arg(4)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
