// One program run inside another: every way the inner one ends comes back as
// an outcome (only the end of the whole run passes through), the inner one
// starts on a fresh machine in its own folder, and the outer one gets its
// machine back as it left it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/host_access.h"
#include "platform/keys.h"
#include "platform/run_program.h"
#include "support/scratch_directory.h"
#include "support/test_host.h"

namespace {

using platform::Machine;
using platform::RunEnd;
namespace keys = platform::keys;
namespace msg = platform::msg;
namespace fs = std::filesystem;

// Padded to eight characters, because the padding is part of the name: it shows in reports and in
// the comparison with moduleName.
constexpr char innerModule[] = "INNER   ";

// The outer program's state before the inner run: a picture, colours, text
// and graphics state, a function key.
void setUpOuter(Machine& m) {
    m.setScreenMode(platform::graphicsMode);
    m.plotPoint(10, 10, 44);
    m.setPalette(44, 63);
    m.setTextColour(77);
    m.locateText(5, 7);
    m.setViewport(1, 1, 100, 100, -1, -1, 1);
    m.setFunctionKey(1, "help");
    m.takeCloseRequests();
    platform::PadKeyTable padKeys = platform::defaultPadKeys();
    // A fresh machine has the enter key on this button, so "o" shows whether the outer table came
    // back or merely a default one.
    padKeys[int(platform::PadButton::start)] = "o";
    m.declarePadKeys(padKeys);
}

struct InsideTest : ::testing::Test {
    // Declared first so that the directory exists before the host and the machine are made and
    // goes only after both are gone.
    testing_support::ScratchDirectory scratch;
    testing_support::TestHost host;
    Machine m{host, "OUTER   "};

    InsideTest() {
        // Made by a relative name, which works because the scratch directory is already the
        // current folder.
        fs::create_directory("inner");
        setUpOuter(m);
    }

    // Runs a program inside m and keeps what it wrote in stderrText, which each run overwrites. It
    // suits only runs that return an outcome: an exception would skip the line that ends the
    // capture.
    platform::RunOutcome runInner(const std::function<void(Machine&)>& program) {
        testing::internal::CaptureStderr();
        const platform::RunOutcome outcome = platform::runInside(m, program, innerModule, "inner");
        stderrText = testing::internal::GetCapturedStderr();
        return outcome;
    }
    std::string stderrText;
};

TEST_F(InsideTest, EveryEndOfTheInnerProgramComesBack) {
    struct Case {
        const char* name;
        std::function<void(Machine&)> program;
        RunEnd::Kind kind;
        int status;
        const char* message;
        const char* detail;
        const char* onStderr;  // empty: nothing
    };
    // An exception that is not the platform's own is reported as an unprintable error, with its
    // what() text as the detail. A program that ends itself as failed gives status 1 too, but
    // prints nothing and leaves the message empty. All cases share one outer machine, so each also
    // depends on the one before having given it back in working order.
    const Case cases[] = {
        {"returns", [](Machine& m) { m.setScreenMode(platform::graphicsMode); }, RunEnd::normal, 0, "", "", ""},
        {"ends", [](Machine& m) { m.endProgram(); }, RunEnd::normal, 0, "", "", ""},
        {"stops", [](Machine& m) { m.stopProgram(); }, RunEnd::stop, 0, msg::stop, "",
         "STOP in module INNER    at address"},
        {"fails", [](Machine&) { platform::fail(msg::fileNotFound, "WORLD.PAL: no such file"); }, RunEnd::error, 1,
         msg::fileNotFound, "WORLD.PAL: no such file", "File not found in module INNER    at address"},
        {"throws", [](Machine&) { throw std::logic_error("a fault"); }, RunEnd::error, 1, msg::unprintableError,
         "a fault", "Unprintable error"},
        {"ends as failed", [](Machine& m) { m.endProgramFailed(); }, RunEnd::error, 1, "", "", ""},
    };
    for (const Case& c : cases) {
        host.keys = {"x"};  // the report's key
        const platform::RunOutcome outcome = runInner(c.program);
        EXPECT_EQ(outcome.kind, c.kind) << c.name;
        EXPECT_EQ(outcome.status, c.status) << c.name;
        EXPECT_EQ(outcome.message, c.message) << c.name;
        EXPECT_EQ(outcome.detail, c.detail) << c.name;
        if (*c.onStderr) {
            EXPECT_NE(stderrText.find(c.onStderr), std::string::npos) << c.name << ": " << stderrText;
        } else {
            EXPECT_EQ(stderrText, "") << c.name;
        }
    }
}

// The inner program overwrites what the outer one had set, each time with another value (text
// colour 3 over 77, for example), and then fails. The state must therefore come back even when the
// inner run ends in an error report, which itself writes on the picture.
TEST_F(InsideTest, TheOuterMachineComesBackAsItWas) {
    const platform::IndexedScreen picture = m.picture();
    const platform::ColourTable colours = m.colourTable();
    const platform::TextState text = m.textState();
    const platform::GraphicsState graphics = m.graphicsState();
    // Answers the prompt of the inner program's overflow report; without a key the wait could end
    // the whole run.
    host.keys = {"x"};
    runInner([](Machine& inner) {
        inner.setScreenMode(platform::graphicsMode);
        inner.setFunctionKey(1, "other");
        inner.plotPoint(200, 100, 9);
        inner.setPalette(9, 63 << 8);
        inner.setTextColour(3);
        inner.declarePadKeys(platform::PadKeyTable{});
        platform::fail(msg::overflow);
    });
    EXPECT_EQ(m.picture(), picture);
    EXPECT_EQ(m.colourTable().rgb, colours.rgb);
    EXPECT_EQ(m.textState().colour, text.colour);
    EXPECT_EQ(m.textState().row, text.row);
    EXPECT_EQ(m.textState().column, text.column);
    EXPECT_EQ(m.graphicsState().left, graphics.left);
    EXPECT_EQ(m.graphicsState().right, graphics.right);
    EXPECT_EQ(m.moduleName, "OUTER   ");
    // A fresh machine does not take close requests, so a true here can only be the outer program's
    // own setting.
    EXPECT_TRUE(platform::HostAccess::takesCloseRequests(m));
    EXPECT_EQ(platform::HostAccess::padKey(m, platform::PadButton::start), "o");
    // The key's text is checked by pressing the key and reading the four characters it types.
    m.pressFunctionKey(1);
    EXPECT_EQ(m.readKeys(4), "help");
    EXPECT_EQ(fs::current_path(), scratch.path());
}

TEST_F(InsideTest, TheInnerProgramStartsFreshInItsFolder) {
    std::ofstream("inner/HERE.TXT") << "1\n";
    // Both start as false, so the test also fails if the inner program never runs.
    bool sawFresh = false, sawFolder = false;
    runInner([&](Machine& inner) {
        const platform::TextState t = inner.textState();
        const platform::GraphicsState g = inner.graphicsState();
        // These are the values of a machine nobody has touched: colour 15, the cursor at row 1,
        // column 1, no viewport. Each differs from what setUpOuter left, so a setting leaking in
        // from the outer program would show.
        sawFresh = t.colour == 15 && t.row == 1 && t.column == 1 && !g.viewportSet &&
                   inner.colourTable().rgb == platform::ColourTable{}.rgb && inner.moduleName == innerModule &&
                   !platform::HostAccess::takesCloseRequests(inner) &&
                   platform::HostAccess::padKey(inner, platform::PadButton::start) == keys::characterKey(keys::enter);
        for (uint8_t p : inner.picture()) sawFresh = sawFresh && p == 0;
        // The bare name is found only if the current folder is "inner", where the file was written
        // above.
        sawFolder = fs::exists("HERE.TXT");
    });
    EXPECT_TRUE(sawFresh);
    EXPECT_TRUE(sawFolder);
}

TEST_F(InsideTest, AFolderThatCannotBeEnteredRunsNothing) {
    bool ran = false;
    // Calls runInside directly, since runInner always names the folder that exists.
    const platform::RunOutcome outcome = platform::runInside(
        m, [&](Machine&) { ran = true; }, innerModule, "no such folder");
    EXPECT_FALSE(ran);
    EXPECT_EQ(outcome.kind, RunEnd::error);
    EXPECT_EQ(outcome.message, msg::pathNotFound);
    // The detail has to name the folder, as the message alone does not say which path was missing.
    EXPECT_NE(outcome.detail.find("no such folder"), std::string::npos);
}

// The host ending the run (a closed window, a used-up script) ends the outer
// program too, in the inner program and in its report's key wait alike, and
// the outer machine is restored first.
TEST_F(InsideTest, TheHostsEndPassesThroughToTheOuterProgram) {
    // The first waits for a key itself; the second fails, and the wait is in its report.
    const std::function<void(Machine&)> programs[] = {
        [](Machine& inner) { inner.waitForKey(); },
        [](Machine&) { platform::fail(msg::overflow); },
    };
    const platform::IndexedScreen picture = m.picture();
    for (const auto& program : programs) {
        // With no keys and no idling allowed, either wait ends as a closed window.
        host.keys.clear();
        host.idleAllowed = 0;
        testing::internal::CaptureStderr();
        try {
            platform::runInside(m, program, innerModule, "inner");
            ADD_FAILURE() << "the host's end did not pass through";
        } catch (const RunEnd& end) {
            // Closed in both cases, even when an error report was waiting. This differs from
            // runProgram, where a window closed during the report leaves the outcome an error.
            EXPECT_EQ(end.kind, RunEnd::closed);
        }
        testing::internal::GetCapturedStderr();
        // Checked after the exception has left runInside, so the restoring must happen while it
        // passes through as well as on an ordinary return.
        EXPECT_EQ(m.picture(), picture);
        EXPECT_EQ(m.moduleName, "OUTER   ");
    }
}

}  // namespace
