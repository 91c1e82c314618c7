// The programs allocate nothing once they have started: scripted runs of each,
// headless and in a window, with every allocation after start-up counted. Our
// code allocates with operator new, so any C++ allocation fails the test; the
// C allocations of the system libraries below the window are printed by
// library (they are theirs to make, and the report names them).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "allocation_counter.h"
#include "fief/fief.h"
#include "host/common/key_script.h"
#include "host/headless/headless_host.h"
#include "host/sdl/sdl_host.h"
#include "limner/limner.h"
#include "mason/mason.h"
#include "mason/script/box_preview.h"
#include "mason/script/script_check.h"
#include "mason/world_folder.h"
#include "platform/run_program.h"
#include "rove/rove.h"
#include "support/scratch_directory.h"
#include "window_typing.h"

namespace {

namespace fs = std::filesystem;

struct Program {
    const char* name;
    const char* moduleName;
    void (*run)(platform::Machine&);
    const char* keys;  // headless: a key script; the window types the cursor keys
};

// fief's demo playthrough is read from its file (without its snapshots).
const Program programs[] = {
    {"fief", fief::moduleName, fief::runFief, nullptr},
    {"rove", rove::moduleName, rove::runRove, "right right right down down down text:abc bksp left up idle:20"},
    {"limner", limner::moduleName, limner::runLimner, "right right down text:2 space down left pgdn pgup idle:20"},
    // mason's editing: plots, a draw-mode stroke, a fill, a block copied and
    // pasted, undo and redo, the cursor's jumps, the status bar and the
    // cycling, a cell edited in the form and a tile from the picker; a tile
    // painted, turned, copied onto another, and one chosen in the picker; a
    // colour of the palette changed; an item's tile; the pointer's pick,
    // stroke and click; scripts.txt typed in, a block copied, cut and pasted,
    // undone and redone, a search, a block dragged with the pointer and a click
    {"mason", mason::moduleName, mason::runMason,
     "press2:45,15 release2:45,15 press:25,25 move:85,25 move:85,75 release:85,75 press:155,105 release:155,105 "
     "right enter right right down space text:d down down right text:d text:2 text:f text:b right down text:c "
     "left text:v text:u text:r text:u bksp text:b text:b bksp end pgdn home pgup tab tab text:w text:w "
     "text:e right down text:5 up up text:7 text:7 enter text:t right down enter text:e text:t left esc esc "
     "text:p space text:]] pgdn down text:f text:h text:v text:t text:u text:r text:y enter bksp text:c right enter "
     "text:w text:w esc text:o right enter left space esc "
     "text:k text:224 text:qwerasdfzxcv text:u text:y right down space space tab esc "
     "text:i down enter right enter right pgdn text:u text:y esc "
     "text:s pgdn down text:abc space text:de enter tab bksp del left chr:2 down down end chr:3 chr:22 chr:24 "
     "chr:26 chr:26 chr:25 chr:6 text:say enter chr:7 press:50,30 move:90,48 release:90,48 chr:3 home chr:22 "
     "press:20,60 release:20,60 up right esc idle:20"},
};

// The program's working directory: a copy of the demo world for fief, the
// starter sprite set for limner, empty for rove, and for mason the demo's
// source as its new-world question makes it (the question and the opening of
// the world it makes are start-up).
struct WorkingDirectory {
    testing_support::ScratchDirectory dir;
    explicit WorkingDirectory(const Program& p) {
        const std::string name = p.name;
        if (name == "fief")
            for (const auto& file : fs::directory_iterator(DEMO_WORLD))
                fs::copy_file(file.path(), file.path().filename());
        if (name == "mason" && !mason::makeNewWorld(mason::NewWorld::demo).empty())
            throw std::runtime_error("mason made no new world");
        if (name == "limner" && std::system(LIMNER_FILES " new . >/dev/null") != 0)
            throw std::runtime_error("limner-files made no starter set");
    }
};

std::string keyScriptOf(const Program& p) {
    if (p.keys) return p.keys;
    std::ifstream file(DEMO_PLAYTHROUGH);
    if (!file) throw std::runtime_error("cannot read " DEMO_PLAYTHROUGH);
    std::string script, line;
    while (std::getline(file, line))
        if (line.find("shot:") == std::string::npos) script += line + "\n";
    return script;
}

void expectNoneOfOurs(const allocations::Counts& counts, const std::string& run) {
    EXPECT_EQ(counts.cxx, 0u) << run << ": C++ allocations after start-up; the first of them:\n"
                              << counts.firstCxxStacks;
    std::cout << run << ": " << counts.cxx << " C++ allocations, " << counts.c << " C allocations";
    for (const auto& [lib, n] : counts.cByLib) std::cout << " (" << lib << ": " << n << ")";
    for (const auto& [function, n] : counts.allowed) std::cout << ", " << n << " allowed in " << function;
    std::cout << "\n";
}

// mason's script editor runs the world source library's assembler and check
// on each change of the text, and its box preview assembles the text too;
// both build their messages and tables as they go. Their allocations, and
// only theirs, are allowed (and reported).
const bool masonAllowances = [] {
    allocations::allowWithin(reinterpret_cast<const void*>(&mason::checkScriptText), "mason::checkScriptText");
    allocations::allowWithin(reinterpret_cast<const void*>(&mason::previewBox), "mason::previewBox");
    return true;
}();

// The allowance reaches the allocations made within the allowed function,
// however deep below it, and none beside it.
TEST(Allocations, AllowedOnlyWithinTheAllowedFunctions) {
    const auto s = std::make_unique<mason::MasonState>();
    mason::ScriptCheck check;
    const std::string text =
        "define again 3\nscript 1\n    label again\n    showText \"a text longer than sixteen\"\n"
        "    goToLabel again\n    jump\n";
    allocations::arm();
    mason::checkScriptText(text, *s, 1, check);
    std::string outside(64, 'x');
    const allocations::Counts counts = allocations::counted();
    allocations::disarm();
    EXPECT_EQ(check.errorCount, 1);
    EXPECT_GT(counts.allowed.count("mason::checkScriptText") ? counts.allowed.at("mason::checkScriptText") : 0, 0u);
    EXPECT_EQ(counts.cxx, 1u) << counts.firstCxxStacks;  // the string beside it
}

// --- headless: the runner's own host, counting from the first key poll (the
// world loaded, the first picture drawn) to the end of the run.

struct CountingHeadlessHost : host::HeadlessHost {
    using HeadlessHost::HeadlessHost;
    bool started = false;
    void keyWanted(platform::Machine& m) override {
        if (!started) {
            started = true;
            allocations::arm();
        }
        HeadlessHost::keyWanted(m);
    }
    void programEnded(platform::Machine&) override { allocations::disarm(); }
};

TEST(Allocations, NoneAfterStartUpInScriptedHeadlessRuns) {
    for (const Program& p : programs) {
        WorkingDirectory dir(p);
        CountingHeadlessHost host(host::parseKeyScript(keyScriptOf(p), p.name), {.idleAfterScript = 50});
        platform::Machine m(host, p.moduleName);
        platform::runProgram(m, p.run);
        ASSERT_TRUE(host.started) << p.name << " never polled a key";
        expectNoneOfOurs(allocations::counted(), std::string(p.name) + " headless");
    }
}

// --- in a window: the real window host, with keys typed through the X
// server's test extension into the program's window.

constexpr auto settle = std::chrono::milliseconds(1500);  // start-up and fades
constexpr auto countedSpan = std::chrono::milliseconds(3000);
constexpr auto keyGap = std::chrono::milliseconds(120);

class CountingWindowHost : public platform::Host {
public:
    bool armed() const { return armed_; }
    bool typing() const { return focused_; }

    void screenModeSet(platform::Machine& m) override {
        window_.screenModeSet(m);
        focused_ = typing_.focusOwnWindow();
        start_ = std::chrono::steady_clock::now();
    }
    void keyWanted(platform::Machine& m) override {
        window_.keyWanted(m);
        drive();
    }
    void timePassed(platform::Machine& m) override {
        window_.timePassed(m);
        drive();
    }
    double timeOfDay() override { return window_.timeOfDay(); }
    void terminalKeyWait() override {}
    void programEnded(platform::Machine& m) override {
        allocations::disarm();
        window_.programEnded(m);
    }

private:
    // A key every keyGap; counting from settle on; the run ends after countedSpan.
    void drive() {
        const auto now = std::chrono::steady_clock::now();
        if (now - start_ < settle) return;
        if (!armed_) {
            armed_ = true;
            lastKey_ = now;
            allocations::arm();
        }
        if (now - start_ >= settle + countedSpan) {
            allocations::disarm();
            throw platform::RunEnd{platform::RunEnd::closed};
        }
        if (now - lastKey_ < keyGap || !focused_) return;
        lastKey_ = now;
        // The typing is the test's, not the program's: not counted.
        allocations::disarm();
        typing_.typeNextKey();
        allocations::resume();
    }

    host::SdlHost window_;
    allocations::WindowTyping typing_;
    bool focused_ = false, armed_ = false;
    std::chrono::steady_clock::time_point start_, lastKey_;
};

TEST(Allocations, NoneAfterStartUpInAWindowWithKeys) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (tests/e2e/allocations_window.sh runs this under Xvfb)";
    for (const Program& p : programs) {
        WorkingDirectory dir(p);
        CountingWindowHost host;
        platform::Machine m(host, p.moduleName);
        platform::RunOutcome outcome = platform::runProgram(m, p.run);
        ASSERT_TRUE(host.typing()) << p.name << ": no window of this process to type into";
        ASSERT_TRUE(host.armed()) << p.name << " ended before it was counted: " << outcome.message;
        expectNoneOfOurs(allocations::counted(), std::string(p.name) + " in a window");
    }
}

}  // namespace
