// The assembler and check as mason runs them while an author types: the
// demo world's scripts.txt and a large one of 256 scripts, each beside a
// plain pass over the same text's lines; the same large text with an error
// (the assembler alone, as check gives nothing more then); and the colours
// of a screenful of lines.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fief/source/source_text.h"
#include "fief/world_fixture.h"
#include "mason/mason_state.h"
#include "mason/script/script_check.h"
#include "mason/script/script_syntax.h"
#include "mason/world_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int screenLines = 22;

std::string demoScripts() {
    std::ifstream in(fs::path(DEMO_SOURCE) / "scripts.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// 256 scripts of talk, a question and its answers, about 200 KB.
std::string largeScripts() {
    std::string t = "# many actors\ndefine answer 10\ndefine gem 4\ndefine yes 20\ndefine no 21\ndefine rest 22\n";
    for (int n = 0; n < 256; ++n) {
        const std::string who = "Actor " + std::to_string(n);
        t += "\nscript " + std::to_string(n) + "    # " + who + "\n    waitForSignal\n    label bump\n";
        for (int line = 0; line < 9; ++line)
            t += "    showText \"" + who + ": line " + std::to_string(line) + " of the tale\"\n";
        t += "    askChoice answer\n    ifItemEquals answer 1 yes\n    ifItemEquals answer 2 no\n"
             "    goToLabel bump                   # ask again\n    label yes\n    setItem gem 3\n"
             "    showText \"So be it.\"\n    goToLabel rest\n    label no\n    addToItem gem 99 rest\n"
             "    label rest\n    waitForSignal\n    goToLabel rest\n";
    }
    return t;
}

// The demo world's source opened in the editor, in a folder of its own.
struct Opened {
    fief_testing::ScratchDirectory dir;
    std::unique_ptr<mason::MasonState> s = std::make_unique<mason::MasonState>();
    Opened() {
        for (const auto& file : fs::directory_iterator(DEMO_SOURCE))
            if (file.is_regular_file()) fs::copy_file(file.path(), dir.path() / file.path().filename());
        mason::openWorld(*s);
    }
};

const std::string& textOf(int which) {
    static const std::string demo = demoScripts(), large = largeScripts(),
                             broken = large + "script 300\n";  // an error at the end: nothing else is judged
    return which == 0 ? demo : which == 1 ? large : broken;
}

void label(benchmark::State& state, const std::string& text) {
    state.SetLabel(std::to_string(text.size() / 1024) + " KiB");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void checkScriptText(benchmark::State& state) {
    const std::string& text = textOf(int(state.range(0)));
    Opened o;
    mason::ScriptCheck check;
    mason::checkScriptText(text, *o.s, 1, check);
    if ((check.errorCount > 0) != (state.range(0) == 2)) state.SkipWithError("the text does not read as expected");
    for (auto _ : state) {
        mason::checkScriptText(text, *o.s, 1, check);
        benchmark::DoNotOptimize(check.firstErrorLine);
    }
    label(state, text);
}
BENCHMARK(checkScriptText)->ArgName("text")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The floor: every line of the same text cut out and looked at once.
void scriptLines(benchmark::State& state) {
    const std::string& text = textOf(int(state.range(0)));
    for (auto _ : state) {
        size_t bytes = 0;
        for (const fief_source::SourceLine& line : fief_source::Lines(text)) bytes += line.raw.size();
        benchmark::DoNotOptimize(bytes);
    }
    label(state, text);
}
BENCHMARK(scriptLines)->ArgName("text")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The names gathered again after a change, and a screenful painted.
void gatherAndPaint(benchmark::State& state) {
    const std::string& text = textOf(0);
    std::vector<std::string_view> lines;
    for (const fief_source::SourceLine& line : fief_source::Lines(text)) lines.push_back(line.raw);
    mason::ScriptNames names;
    std::vector<mason::Paint> paint(4096);
    for (auto _ : state) {
        names.gather(text);
        for (int i = 0; i < screenLines; ++i) mason::paintLine(lines[size_t(40 + i)], names, paint.data());
        benchmark::DoNotOptimize(paint.data());
    }
}
BENCHMARK(gatherAndPaint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
