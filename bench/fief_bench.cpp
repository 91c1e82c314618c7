// fief on the headless machine, where waits cost no real time: a frame of the
// demo world beside the colour step every frame ends with, the script machine's
// speed on a script that never stops of itself, and the start-up.
#include <benchmark/benchmark.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>

#include "fief/fief.h"
#include "fief/fief_state.h"
#include "fief/frame_loop.h"
#include "fief/palette.h"
#include "fief/playfield.h"
#include "fief/script_machine.h"
#include "fief/world.h"
#include "fief/world_fixture.h"
#include "fief/world_format.h"
#include "host/headless/headless_host.h"
#include "platform/error.h"
#include "platform/keys.h"
#include "support/test_host.h"

namespace {

namespace fs = std::filesystem;
using platform::Text;

// The demo world as the build makes it (DEMO_WORLD is set by bench/CMakeLists.txt).
const fs::path demoWorld{DEMO_WORLD};

// A copy of the demo world that is the working directory while it lives: the
// script file is opened in the random mode, which may write.
struct WorldCopy {
    fief_testing::ScratchDirectory dir;
    WorldCopy() {
        for (const auto& file : fs::directory_iterator(demoWorld))
            fs::copy_file(file.path(), dir.path() / file.path().filename());
    }
};

// No keys from the host, for as long as any benchmark runs.
host::HeadlessHost quietHost() { return host::HeadlessHost({}, host::HeadlessSettings{.idleAfterScript = INT_MAX}); }

// The demo world started on the headless machine, the fade over.
struct DemoGame {
    WorldCopy world;
    host::HeadlessHost host = quietHost();
    platform::Machine m{host, fief::moduleName};
    fief::FiefState s;
    DemoGame() { fief::startFief(m, s); }
};

// The game, or the report of why it could not be started.
std::unique_ptr<DemoGame> startDemo(benchmark::State& state) {
    if (!fs::is_directory(demoWorld)) {
        state.SkipWithError(("no demo world at " + demoWorld.string()).c_str());
        return nullptr;
    }
    try {
        return std::make_unique<DemoGame>();
    } catch (const platform::MachineError& error) {
        state.SkipWithError(("the demo world did not start: " + error.message).c_str());
        return nullptr;
    }
}

// Frames of the game as the program runs them, every actor taking its turn, with
// the player standing in the first room and firing down its left wall whenever
// no projectile is in flight: one flies in every frame, launched and moved two
// cells in one, moved a cell more and stopped by the room's wall in the next.
void fiefFrame(benchmark::State& state) {
    const auto game = startDemo(state);
    if (!game) return;
    platform::Machine& m = game->m;
    fief::FiefState& s = game->s;
    int64_t framesWithShot = 0;
    for (auto _ : state) {
        if (s.shotCount == 0) {
            s.itemCount[fief::ammunitionItem] = fief::startAmmunition;
            m.pressKey(platform::keys::characterKey('2'));
        }
        fief::runFrame(m, s);
        m.paceFrame();
        framesWithShot += s.shotCount > 0;
        benchmark::DoNotOptimize(m.picture().data());
    }
    state.counters["actorEntries"] = s.actorCount;  // the player's among them
    state.counters["shotAfterFrame"] = benchmark::Counter(double(framesWithShot), benchmark::Counter::kAvgIterations);
}
BENCHMARK(fiefFrame);

// The colour step alone, on the same started game: 32 entries through the ports.
void cyclePalette(benchmark::State& state) {
    const auto game = startDemo(state);
    if (!game) return;
    for (auto _ : state) {
        fief::cyclePalette(game->m, game->s);
        benchmark::DoNotOptimize(game->m.picture().data());
    }
}
BENCHMARK(cyclePalette);

// An actor on a blank world running a loop of operations that keep the turn
// going, so its turn runs until the machine's bound on a turn ends it (one
// actor: the passes of 19 such turns would overflow the counter of passes). One pass round the loop is eight operations
// (the jump lands behind the label, which is not run again):
//   label 1
//   addToItem 10 -1 0; ifItemEquals 10 0 2; ifHasItem 11 2; ifInLine 2
//   addToItem 10 +1 0; addToItem 12 +1 0; setItem 11 0; goToLabel 1
// Counter 12 counts the passes; counter 10 stays at 5 and 11 at 0, so only
// ifInLine ever raises a signal, for which no label exists.
void scriptOperations(benchmark::State& state) {
    using namespace fief;
    constexpr int opsPerPass = 8;
    constexpr char less = 99, more = 101;  // addToItem's operand is offset by 100
    // one operation a line
    // clang-format off
    const Text busy{char(label), 1,
                    char(addToItem), 10, less, 0,
                    char(ifItemEquals), 10, 0, 2,
                    char(ifHasItem), 11, 2,
                    char(ifInLine), 2,
                    char(addToItem), 10, more, 0,
                    char(addToItem), 12, more, 0,
                    char(setItem), 11, 0,
                    char(goToLabel), 1, 0};
    // clang-format on
    testing_support::TestHost host;
    platform::Machine m{host, moduleName};
    FiefState s;
    fief_testing::blankWorld(s);
    s.scripts[1] = busy;
    constexpr int actors = 1;
    fief_testing::put(s, 2, 2, {actor, 50, 1, 1});
    placePlayerAtStart(s);
    registerActors(s);
    s.actorReported.fill(true);  // the note on an endless turn is written once; keep it out of the figures
    m.setScreenMode(platform::graphicsMode);
    drawPlayfield(m, s);
    s.itemCount[10] = 5;
    int64_t passes = 0;
    for (auto _ : state) {
        runActors(m, s);
        passes += s.itemCount[12];
        s.itemCount[12] = 0;
    }
    state.SetItemsProcessed(passes * opsPerPass);
    state.counters["opsPerTurn"] =
        benchmark::Counter(double(passes * opsPerPass) / actors, benchmark::Counter::kAvgIterations);
}
BENCHMARK(scriptOperations);

// From nothing to the end of the first frame: the machine and the tables made,
// the five files read, the playfield drawn, the fade in run (its waits cost no
// time here) and one frame played.
void fiefStartUp(benchmark::State& state) {
    if (!fs::is_directory(demoWorld)) {
        state.SkipWithError(("no demo world at " + demoWorld.string()).c_str());
        return;
    }
    WorldCopy world;
    for (auto _ : state) {
        host::HeadlessHost host = quietHost();
        platform::Machine m{host, fief::moduleName};
        auto s = std::make_unique<fief::FiefState>();
        fief::startFief(m, *s);
        fief::runFrame(m, *s);
        benchmark::DoNotOptimize(m.picture().data());
    }
}
BENCHMARK(fiefStartUp)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
