// The actor pass of one frame: 19 actors wandering at random, and
// the worst a script can make of it, 19 turns that never end by themselves
// and each scan the map at every step until the turn's bound stops them.
#include <benchmark/benchmark.h>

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
        m.setScreenMode(13);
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

}  // namespace

BENCHMARK_MAIN();
