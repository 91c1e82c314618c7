// The quiet end, the stop and error reports on the picture and on standard
// error, and how runProgram turns each way of ending into an outcome.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <stdexcept>
#include <vector>

#include "platform/keys.h"
#include "platform/run_program.h"
#include "support/scratch_directory.h"
#include "support/test_host.h"

namespace {

using platform::MachineInternals;
using platform::HostAccess;

using platform::Machine;
using platform::MachineError;
using platform::RunEnd;
using platform::Text;
namespace keys = platform::keys;
namespace msg = platform::msg;

// At 31 characters the prompt fits on one row of the picture, so expectRow can draw it in a single
// piece.
constexpr char hitAnyKey[] = "Hit any key to return to system";

// How a run ended and what it wrote to standard error up to the moment RunEnd was caught.
struct Ended {
    RunEnd::Kind kind;
    std::string stderrText;
};

// Runs an ending operation, which must end the run, and catches what it wrote
// to standard error.
Ended endBy(const std::function<void()>& operation) {
    // Google Test holds only one standard error capture at a time, so both ways out below read the
    // captured text and thereby end the capture before the next one starts.
    testing::internal::CaptureStderr();
    try {
        operation();
    } catch (const RunEnd& end) {
        return {end.kind, testing::internal::GetCapturedStderr()};
    }
    // The text is thrown away; the call is here to end the capture.
    testing::internal::GetCapturedStderr();
    ADD_FAILURE() << "the run did not end";
    // A filler, since ADD_FAILURE does not leave the function. The test has already failed,
    // whatever the caller makes of this value.
    return {RunEnd::closed, ""};
}

// Compares two machines: the report runs on m, while the rows it should leave are drawn on the
// reference with plain text calls. Because the whole pictures are compared, a stray character or a
// wrong colour anywhere fails as well as a missing row.
struct ProgramEndTest : ::testing::Test, testing_support::ScreenFixture {
    testing_support::TestHost referenceHost;
    Machine reference{referenceHost, "TEST    "};

    ProgramEndTest() { reference.setScreenMode(platform::graphicsMode); }

    // The reference picture: `text` written at the start of `row`.
    void expectRow(int row, const Text& text) {
        // This moves the reference's own cursor, which is never checked, so the rows of a test may
        // be given in any order.
        reference.locateText(row, 1);
        reference.printText(text, false);
    }
    void expectPictureAndCursor(int row, int column) {
        // Compared inside EXPECT_TRUE so that a failure prints this sentence and not two whole
        // pictures.
        EXPECT_TRUE(m.picture() == reference.picture()) << "the picture differs from the expected rows";
        EXPECT_EQ(m.textState().row, row);
        EXPECT_EQ(m.textState().column, column);
    }
};

// The cursor stands behind "abc" on row 1, so the leading line end puts the report on row 2. The
// first line is 32 characters plus the eight of the module field, exactly 40, and the address goes
// on row 3. Row 4 stays empty, the prompt is on row 5 and the cursor ends on row 6. The detail
// about WORLD.PAL goes to standard error only.
TEST_F(ProgramEndTest, ErrorReportOnThePictureAndOnStandardError) {
    // Both machines get the same unusual colour, so the pictures agree only if the report is
    // written in the program's current text colour.
    m.setTextColour(44);
    reference.setTextColour(44);
    m.printText("abc", false);
    host.keys = {"k"};
    // The location's upper 16 bits stand before the colon and its lower 16 behind it: 0x1A2B0C3E
    // reads 1A2B:0C3E.
    Ended ended = endBy([&] { m.errorReport({msg::illegalFunctionCall, 0x1A2B0C3E, "WORLD.PAL: no such file"}); });

    EXPECT_EQ(ended.kind, RunEnd::error);
    EXPECT_EQ(ended.stderrText,
              "\nIllegal function call in module TEST     at address 1A2B:0C3E\n"
              "WORLD.PAL: no such file\n"
              "\nHit any key to return to system\n");
    expectRow(1, "abc");
    expectRow(2, "Illegal function call in module TEST    ");  // the module field exactly as stored
    expectRow(3, " at address 1A2B:0C3E");
    expectRow(5, hitAnyKey);
    expectPictureAndCursor(6, 1);
    EXPECT_TRUE(host.keys.empty()) << "the report waits for a key";
}

// From the untouched row 1 two line ends lead to row 3, where the error report has only one.
TEST_F(ProgramEndTest, StopReportHasOneMoreEmptyLine) {
    // The place is taken first and handed in, so the test can work out the address the report must
    // show rather than hold a fixed one.
    const platform::SourcePlace where = platform::SourcePlace::here();
    host.keys = {"k"};
    Ended ended = endBy([&] { m.stopProgram(where); });

    const std::string address = platform::locationText(platform::locationOf(where));
    EXPECT_EQ(ended.kind, RunEnd::stop);
    EXPECT_EQ(ended.stderrText, "\n\nSTOP in module TEST     at address " + address + "\n\n" + hitAnyKey + "\n");
    // The text before the address is 35 characters, so of the nine in an address such as 1A2B:0C3E
    // five still fit on the 40-column row, up to the colon. The last four wrap to row 4, which is
    // why substr(5) is expected there.
    expectRow(3, ("STOP in module TEST     at address " + address).substr(0, 40));
    expectRow(4, address.substr(5));
    expectRow(6, hitAnyKey);
    expectPictureAndCursor(7, 1);
}

// Two keys wait in the queue and one more with the host. Had a queued key answered the prompt, the
// host's key would still be there afterwards.
TEST_F(ProgramEndTest, KeysTypedBeforeThePauseDoNotAnswerThePrompt) {
    m.pressKey("a");
    m.pressKey(keys::extendedKey(keys::cursorUp));
    host.keys = {"typed after"};
    endBy([&] { m.errorReport({msg::overflow, 1, ""}); });
    EXPECT_TRUE(host.keys.empty()) << "the key wait took the key typed after the prompt";
    EXPECT_TRUE(MachineInternals::keyboard(m).queue.empty());
    // Measured in the machine's own time, and as a lower bound, since other steps of the report
    // may add to it.
    EXPECT_GE(HostAccess::machineTimeNs(m), 200'000 * platform::iterationNs) << "the pause before the key wait";
}

// A window or a page brings keys in while time passes: one pressed during the
// pause, with the prompt already on the screen, answers it.
TEST_F(ProgramEndTest, AKeyTypedDuringThePauseAnswersThePrompt) {
    // Presses its key on the first call only, so the queue holds a single key however often time
    // passes during the pause.
    struct PressingHost : testing_support::TestHost {
        void timePassed(Machine& m) override {
            if (timePassedCalls++ == 0) m.pressKey("typed during the pause");
        }
    } pressing;
    // The fixture's machine is tied to another host, so this test builds its own and has to set
    // the screen mode itself.
    Machine machine{pressing, "TEST    "};
    machine.setScreenMode(platform::graphicsMode);
    // A decoy: it must still be there at the end, because the key from the pause has already
    // answered.
    pressing.keys = {"typed later"};
    EXPECT_EQ(endBy([&] { machine.stopProgram(); }).kind, RunEnd::stop);
    EXPECT_EQ(pressing.keys.size(), 1u) << "the key typed during the pause did not answer the prompt";
    EXPECT_TRUE(MachineInternals::keyboard(machine).queue.empty());
}

// Row 25 lies outside the scrolling part of the screen, so "> go" stays where it is while the
// report scrolls above it. Counting back from the final cursor on row 24, the prompt is on 23, an
// empty row on 22, the address on 21 and the first line on 20.
TEST_F(ProgramEndTest, ReportFromRow25BelowTheWindowCompletesInTheWindow) {
    m.locateText(25, 1);
    m.printText("> go", false);
    host.keys = {"k"};
    Ended ended = endBy([&] { m.errorReport({msg::illegalFunctionCall, 0x1A2B0C3E, ""}); });
    EXPECT_EQ(ended.kind, RunEnd::error);
    expectRow(20, "Illegal function call in module TEST    ");
    expectRow(21, " at address 1A2B:0C3E");
    expectRow(23, hitAnyKey);
    expectRow(25, "> go");
    expectPictureAndCursor(24, 1);
}

TEST(ProgramEndBeforeScreenModeTest, ReportGoesToTheTerminalOnly) {
    testing_support::TestHost host;
    // No screen mode is set on this machine, so the report has no picture to write on and the key
    // wait goes to the terminal instead of the host's keys.
    Machine m{host, "FIEF    "};
    Ended ended = endBy([&] { m.errorReport({msg::fileNotFound, 0x00000ABC, "WORLD.PAL: no such file"}); });
    EXPECT_EQ(ended.kind, RunEnd::error);
    EXPECT_EQ(ended.stderrText,
              "\nFile not found in module FIEF     at address 0000:0ABC\n"
              "WORLD.PAL: no such file\n"
              "\nHit any key to return to system\n");
    EXPECT_EQ(host.terminalKeyWaits, 1);
    EXPECT_EQ(host.keyWantedCalls, 0);
    // Both the change mark and the pixels are checked, since either could be wrong without the
    // other.
    EXPECT_FALSE(HostAccess::pictureChanged(m));
    EXPECT_TRUE(std::all_of(m.picture().begin(), m.picture().end(), [](uint8_t p) { return p == 0; }));
}

TEST(ProgramEndFilesTest, AQuietEndSavesOpenOutputAndAFailedRunLeavesTheOldFile) {
    namespace fs = std::filesystem;
    // Relative names below land in this directory, which starts empty; the count of its entries
    // relies on that.
    const testing_support::ScratchDirectory scratch;
    struct Ending {
        const char* name;
        void (*ending)(Machine&);
        const char* fileAfter;
    };
    const Ending endings[] = {
        {"endProgram", [](Machine& m) { m.endProgram(); }, "7\r\n"},
        {"error report",
         [](Machine& m) {
             m.errorReport({msg::overflow, 1, ""});
         },
         "old"},
    };
    for (const Ending& e : endings) {
        // The old content is what tells the two endings apart: a quiet end replaces it with the
        // number written, a failed run leaves it.
        std::ofstream("PALETTE.NEW", std::ios::binary) << "old";
        testing_support::TestHost host;
        host.keys = {"k"};
        Machine m{host, "LIMNER  "};
        m.openFile("PALETTE.NEW", 1, -1, 2);
        m.writeTextNumbers(1, std::vector<int16_t>{7});
        Ended ended = endBy([&] { e.ending(m); });
        // Read in binary, so that the carriage return and line feed behind the 7 are compared as
        // they stand in the file.
        std::ifstream saved("PALETTE.NEW", std::ios::binary);
        EXPECT_EQ(Text(std::istreambuf_iterator<char>(saved), {}), e.fileAfter) << e.name;
        // Number 0 means that no file is open any more.
        EXPECT_EQ(MachineInternals::file(m).number, 0) << e.name;
        EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator()), 1)
            << e.name << ": no temporary file is left behind";
        if (ended.kind == RunEnd::normal) {
            EXPECT_EQ(ended.stderrText, "") << "endProgram prints nothing";
        }
        fs::remove("PALETTE.NEW");
    }
}

TEST(ProgramEndLocationTest, TheSameFailingCallGivesTheSameLocation) {
    // Each call fails on a fresh machine, so nothing left by an earlier failure can affect the
    // location.
    auto locationOfFailure = [](const std::function<void(Machine&)>& call) {
        testing_support::ScreenFixture f;
        return testing_support::failureOf([&] { call(f.m); }).location;
    };
    // Kept as one lambda that runs twice, so both failures start from the same place in the
    // source; badColour fails from another.
    auto badRow = [](Machine& m) { m.locateText(0, 1); };
    auto badColour = [](Machine& m) { m.setTextColour(300); };
    EXPECT_EQ(locationOfFailure(badRow), locationOfFailure(badRow));
    EXPECT_NE(locationOfFailure(badRow), locationOfFailure(badColour));
}

// --- runProgram

struct CountingHost : testing_support::TestHost {
    // Counted because the host must hear of the end exactly once, whichever way the program ended.
    int programEndedCalls = 0;
    void programEnded(Machine&) override { ++programEndedCalls; }
};

TEST(RunProgramTest, OutcomeOfEachWayOfEnding) {
    struct Case {
        const char* name;
        // A plain function pointer; the unary plus before the lambdas in the table turns them into
        // one.
        void (*program)(Machine&);
        std::deque<platform::KeyString> keys;
        RunEnd::Kind kind;
        int status;
        std::string message;
        std::string onStderr;  // a part of what standard error shows
    };
    // Only errors give status 1; a stop and a closed window give 0. When the window closes while a
    // report waits for its key, the outcome stays that of the report, error or stop, and does not
    // become closed.
    const Case cases[] = {
        {"returns", +[](Machine& m) { m.setScreenMode(platform::graphicsMode); }, {}, RunEnd::normal, 0, "", ""},
        {"endProgram", +[](Machine& m) { m.endProgram(); }, {}, RunEnd::normal, 0, "", ""},
        {"stopProgram",
         +[](Machine& m) { m.setScreenMode(platform::graphicsMode), m.stopProgram(); },
         {"k"},
         RunEnd::stop,
         0,
         msg::stop,
         "STOP in module"},
        {"failure before the screen mode",
         +[](Machine& m) { m.setScreenMode(12); },
         {},
         RunEnd::error,
         1,
         msg::illegalFunctionCall,
         "Illegal function call in module TEST     at address "},
        {"memory runs out",
         +[](Machine&) { throw std::bad_alloc(); },
         {"k"},
         RunEnd::error,
         1,
         msg::outOfMemory,
         "Out of memory in module"},
        {"other exception",
         +[](Machine&) { throw std::runtime_error("table too small"); },
         {"k"},
         RunEnd::error,
         1,
         msg::unprintableError,
         "\ntable too small\n"},
        {"window closed", +[](Machine& m) { m.waitForKey(); }, {}, RunEnd::closed, 0, "", ""},
        {"window closed in the error report",
         +[](Machine& m) { m.setScreenMode(platform::graphicsMode), m.setScreenMode(12); },
         {},
         RunEnd::error,
         1,
         msg::illegalFunctionCall,
         "Hit any key"},
        {"window closed in the stop report",
         +[](Machine& m) { m.setScreenMode(platform::graphicsMode), m.stopProgram(); },
         {},
         RunEnd::stop,
         0,
         msg::stop,
         "Hit any key"},
    };
    for (const Case& c : cases) {
        CountingHost host;
        host.keys = c.keys;
        // With no idling allowed, a key wait that finds no key left ends the run as a closed
        // window would, instead of hanging the test.
        host.idleAllowed = 0;
        Machine m{host, "TEST    "};
        testing::internal::CaptureStderr();
        const platform::RunOutcome outcome = platform::runProgram(m, c.program);
        const std::string stderrText = testing::internal::GetCapturedStderr();
        EXPECT_EQ(outcome.kind, c.kind) << c.name;
        EXPECT_EQ(outcome.status, c.status) << c.name;
        EXPECT_EQ(outcome.message, c.message) << c.name;
        EXPECT_EQ(host.programEndedCalls, 1) << c.name;
        if (c.onStderr.empty()) {
            EXPECT_EQ(stderrText, "") << c.name;
        } else {
            EXPECT_NE(stderrText.find(c.onStderr), std::string::npos) << c.name << ": " << stderrText;
        }
    }
}

}  // namespace
