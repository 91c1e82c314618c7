// mason on the headless machine, beside the fief work each figure is measured
// against: a plot and its redraw, a cursor key and the status bar's note, a
// full redraw beside fief's drawing of the playfield, opening and saving the
// demo world's source, and the start of a play-test beside fief's own start.
#include <benchmark/benchmark.h>

#include <climits>
#include <filesystem>
#include <memory>

#include "fief/fief.h"
#include "fief/frame_loop.h"
#include "fief/playfield.h"
#include "fief/source/play_folder.h"
#include "fief/source/world_dirs.h"
#include "fief/world_fixture.h"
#include "host/headless/headless_host.h"
#include "mason/check_list.h"
#include "mason/editing.h"
#include "mason/key_commands.h"
#include "mason/map_view.h"
#include "mason/mason.h"
#include "mason/world_folder.h"
#include "platform/keys.h"
#include "platform/run_program.h"

namespace {

namespace fs = std::filesystem;

const fs::path demoSource{DEMO_SOURCE};

host::HeadlessHost quietHost() { return host::HeadlessHost({}, host::HeadlessSettings{.idleAfterScript = INT_MAX}); }

// A copy of the demo world's source as the working directory, opened in the
// editor with the map on the screen.
struct Editor {
    fief_testing::ScratchDirectory dir;
    host::HeadlessHost host = quietHost();
    platform::Machine m{host, mason::moduleName};
    std::unique_ptr<mason::MasonState> s = std::make_unique<mason::MasonState>();
    Editor() {
        for (const auto& file : fs::directory_iterator(demoSource))  // the source, not its plays/
            if (file.is_regular_file()) fs::copy_file(file.path(), dir.path() / file.path().filename());
        mason::openWorld(*s);
        m.setScreenMode(platform::graphicsMode);
        mason::showMap(m, *s);
    }
};

// A plot that changes its cell, and the redraw it needs.
void masonPlot(benchmark::State& state) {
    Editor e;
    mason::MasonState& s = *e.s;
    s.cursorX = 5;
    s.cursorY = 3;
    s.pens[1] = {fief::wall, 2, 0, 0};
    size_t drawn = 0;
    int n = 0;
    for (auto _ : state) {
        s.currentPen = n++ % 2;
        mason::plot(s);
        drawn += s.changedCells.count();
        mason::redrawChanged(e.m, s);
    }
    state.counters["cellsDrawn"] = benchmark::Counter(double(drawn), benchmark::Counter::kAvgIterations);
}
BENCHMARK(masonPlot);

// A cursor key as the editor takes it: the command, the status bar's note of
// the check's rules the map breaks, the cells drawn again.
void masonCursorKey(benchmark::State& state) {
    Editor e;
    const platform::KeyString right = platform::keys::extendedKey(platform::keys::cursorRight),
                              left = platform::keys::extendedKey(platform::keys::cursorLeft);
    int n = 0;
    for (auto _ : state) {
        mason::runKey(e.m, *e.s, n++ % 2 ? left : right);
        mason::redrawChanged(e.m, *e.s);
    }
}
BENCHMARK(masonCursorKey);

// The note alone, on the demo world.
void masonMapNote(benchmark::State& state) {
    Editor e;
    for (auto _ : state) benchmark::DoNotOptimize(mason::mapNote(*e.s));
}
BENCHMARK(masonMapNote);

void masonRedrawAll(benchmark::State& state) {
    Editor e;
    for (auto _ : state) mason::redrawAll(e.m, *e.s);
}
BENCHMARK(masonRedrawAll);

void fiefDrawPlayfield(benchmark::State& state) {
    Editor e;
    for (auto _ : state) fief::drawPlayfield(e.m, e.s->view);
}
BENCHMARK(fiefDrawPlayfield);

// Reading, parsing and checking the source, and the tables of the screen.
void masonOpen(benchmark::State& state) {
    Editor e;
    for (auto _ : state) {
        auto s = std::make_unique<mason::MasonState>();
        benchmark::DoNotOptimize(mason::openWorld(*s).errors.size());
    }
}
BENCHMARK(masonOpen)->Unit(benchmark::kMillisecond);

// The source as edited, built and written: map.txt and the five world files.
void masonSave(benchmark::State& state) {
    Editor e;
    mason::MasonState& s = *e.s;
    s.cursorX = 5;
    s.cursorY = 3;
    s.pens[0] = {fief::wall, 2, 0, 0};
    s.pens[1] = {fief::floor, 1, 0, 0};
    int n = 0;
    for (auto _ : state) {
        s.currentPen = n++ % 2;
        mason::plot(s);
        benchmark::DoNotOptimize(mason::saveWorld(s).sourceSaved);
    }
}
BENCHMARK(masonSave)->Unit(benchmark::kMillisecond);

// From F5 to fief's first frame: the files built into a temporary folder and
// fief started inside the editor, beside fief starting on its built files.
void startAndOneFrame(platform::Machine& m) {
    auto s = std::make_unique<fief::FiefState>();
    fief::startFief(m, *s);
    fief::runFrame(m, *s);
    m.endProgram();
}

void masonPlayTestStart(benchmark::State& state) {
    Editor e;
    for (auto _ : state) {
        const mason::EditedSource edited = mason::editedSource(*e.s);
        const fief_source::PlayFolder folder(e.m, fief_source::encodeWorld(edited.world));
        benchmark::DoNotOptimize(platform::runInside(e.m, startAndOneFrame, fief::moduleName, folder.path()));
    }
}
BENCHMARK(masonPlayTestStart)->Unit(benchmark::kMillisecond);

void fiefStartAlone(benchmark::State& state) {
    Editor e;
    fief_source::writeWorldFiles(e.dir.path(), fief_source::encodeWorld(e.s->world));
    for (auto _ : state) {
        host::HeadlessHost host = quietHost();
        platform::Machine m{host, fief::moduleName};
        benchmark::DoNotOptimize(platform::runProgram(m, startAndOneFrame).kind);
    }
}
BENCHMARK(fiefStartAlone)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
