// Opening and saving a world whose source check finds errors in: the author
// is never locked out of what was saved, and fief never gets world files
// built from a world with errors.
#include "mason/world_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "mason/check_list.h"
#include "mason/editing.h"
#include "mason/item_list.h"
#include "mason/modal_screens.h"
#include "mason/play_world.h"
#include "mason/script/script_editor.h"
#include "mason/status_bar.h"
#include "platform/keys.h"
#include "support/file_contents.h"
#include "support/scratch_directory.h"
#include "support/screen_cells.h"
#include "support/test_host.h"

namespace {

using mason::MasonState;

// A folder that got the demo world's source, opened as mason opens it.
struct DemoFolder {
    testing_support::ScratchDirectory dir;
    std::unique_ptr<MasonState> s;
    mason::MapWords demoMap{};

    DemoFolder() {
        EXPECT_TRUE(reopen().errors.empty());
        EXPECT_EQ(s->checkErrors, 0);
        demoMap = s->world.map;
    }
    mason::Opening reopen() {
        s = std::make_unique<MasonState>();
        testing::internal::CaptureStderr();
        mason::Opening o = mason::openWorld(*s);
        testing::internal::GetCapturedStderr();
        return o;
    }
    // The whole playfield cleared to floor, as a block cut leaves it: the
    // demo's scripts then name actors that are no longer there.
    void clearMap() {
        for (int x = 0; x < mason::columns; ++x)
            for (int y = 0; y < mason::rows; ++y) mason::changeCell(*s, x, y, s->floorCell);
    }
    void putBackMap() {
        for (int x = 0; x < mason::columns; ++x)
            for (int y = 0; y < mason::rows; ++y) mason::changeCell(*s, x, y, fief_source::cellAt(demoMap, x, y));
    }
};

// Cleared, saved, opened again, mended, saved: the path of an author who
// broke a world and came back to it.
TEST(SaveWorld, KeepsTheSourceOfAWorldWithErrorsAndOpensItAgain) {
    DemoFolder d;
    const mason::Saving first = mason::saveWorld(*d.s);
    EXPECT_TRUE(first.sourceSaved);
    EXPECT_EQ(first.message, "saved: the source and the world files");
    const std::string builtBefore = testing_support::contentsOf("WORLD.000");
    ASSERT_FALSE(builtBefore.empty());

    d.clearMap();
    const std::string mapBefore = testing_support::contentsOf("map.txt");
    const mason::Saving broken = mason::saveWorld(*d.s);
    const int errors = d.s->checkErrors;
    EXPECT_GT(errors, 0);
    EXPECT_TRUE(broken.sourceSaved);
    EXPECT_EQ(broken.message, "saved the source; world files not written: " + mason::errorsListed(errors));
    EXPECT_NE(testing_support::contentsOf("map.txt"), mapBefore);
    EXPECT_EQ(testing_support::contentsOf("WORLD.000"), builtBefore)
        << "the world files of the earlier save are left as they were";
    EXPECT_TRUE(mason::unchanged(*d.s));

    const mason::MapWords cleared = d.s->world.map;
    const mason::Opening reopened = d.reopen();
    EXPECT_TRUE(reopened.errors.empty()) << reopened.errors.front();
    EXPECT_EQ(d.s->world.map, cleared);
    EXPECT_EQ(d.s->checkErrors, errors);
    int listed = 0;
    for (const std::string& f : reopened.findings) listed += f.find(": error: ") != std::string::npos;
    EXPECT_EQ(listed, errors);

    d.putBackMap();
    const mason::Saving mended = mason::saveWorld(*d.s);
    EXPECT_EQ(mended.message, "saved: the source and the world files");
    EXPECT_EQ(d.s->checkErrors, 0);
    EXPECT_EQ(testing_support::contentsOf("WORLD.000"), builtBefore);
}

TEST(SaveWorld, CountsErrorsInWords) {
    EXPECT_EQ(mason::errorsListed(1), "1 error, L lists it");
    EXPECT_EQ(mason::errorsListed(2), "2 errors, L lists them");
}

// A map line the editor cannot read is the one thing that keeps a world
// shut, and the refusal names its file and line.
TEST(OpenWorld, RefusesOnlyWhatItCannotRead) {
    DemoFolder d;
    std::string map = testing_support::contentsOf("map.txt");
    const size_t floorLine = map.find("\".\" floor");
    ASSERT_NE(floorLine, std::string::npos);
    map.replace(floorLine, 9, "\".\" flour");
    testing_support::writeFile("map.txt", map);
    const mason::Opening o = d.reopen();
    ASSERT_FALSE(o.errors.empty());
    EXPECT_EQ(o.errors.front().rfind("map.txt:8: ", 0), 0u) << o.errors.front();
}

struct ScratchHost : testing_support::TestHost {
    std::string folder;
    std::string scratchFolder() override { return folder; }
};

// A hand edit that leaves scripts.txt not assembling keeps nothing shut: the
// world opens with the assembler's error among its findings and counted, the
// text is the script editor's byte for byte, the item list says its S marks
// are of the lines that assemble, L lists the error, F2 saves the source and
// no world files, and F5 says why it does not play.
TEST(OpenWorld, OpensAScriptTextThatDoesNotAssemble) {
    struct Case {
        const char* name;
        const char* line47;  // the demo's "    goToLabel resting" as mistyped
        const char* error;
    } cases[] = {
        {"an unknown operation", "    goToLable resting", "unknown operation \"goToLable\""},
        {"an operand too many", "    goToLabel resting 2", "goToLabel takes 1 operand, not 2"},
        {"an undefined name", "    goToLabel restin", "\"restin\" is not defined"},
    };
    for (const Case& c : cases) {
        DemoFolder d;
        std::string scripts = testing_support::contentsOf("scripts.txt");
        const size_t at = scripts.find("    goToLabel resting\n");
        ASSERT_NE(at, std::string::npos);
        scripts.replace(at, 21, c.line47);
        testing_support::writeFile("scripts.txt", scripts);
        const std::string placed = std::string("scripts.txt:47: error: ") + c.error;

        const mason::Opening o = d.reopen();
        ASSERT_TRUE(o.errors.empty()) << c.name << ": " << o.errors.front();
        EXPECT_NE(std::find(o.findings.begin(), o.findings.end(), placed), o.findings.end()) << c.name;
        const int errors = d.s->checkErrors;
        EXPECT_GE(errors, 1) << c.name;
        EXPECT_FALSE(d.s->scriptsAssemble) << c.name;
        EXPECT_EQ(mason::scriptsText(*d.s), scripts) << c.name;
        EXPECT_FALSE(d.s->world.scripts[1].empty()) << c.name << ": the lines that assemble are the world's";

        std::filesystem::create_directory("scratch");
        ScratchHost host;
        host.folder = (d.dir.path() / "scratch").string();
        platform::Machine m{host, "MASON   "};
        m.setScreenMode(platform::graphicsMode);
        host.idleAllowed = 0;  // each screen is left as it waits for a key
        EXPECT_THROW(mason::editItems(m, *d.s), platform::RunEnd);
        EXPECT_EQ(testing_support::screenCells(m.picture().data(), 1, 1, 39), "M map, S lines that assemble, ! no tile")
            << c.name;
        d.s->checkErrors = 0;
        EXPECT_THROW(mason::showFindings(m, *d.s), platform::RunEnd);
        EXPECT_EQ(d.s->checkErrors, errors) << c.name;
        bool listed = false;
        for (int row = 2; row < 20; ++row)
            listed |= testing_support::screenCells(m.picture().data(), row, 2, 22) == placed.substr(0, 22);
        EXPECT_TRUE(listed) << c.name << ": L does not list " << placed;

        mason::playTest(m, *d.s, false);
        EXPECT_EQ(d.s->message, std::string("not played: scripts.txt:47: ") + c.error) << c.name;
        EXPECT_TRUE(std::filesystem::is_empty("scratch")) << c.name;

        mason::changeCell(*d.s, 20, 10, d.s->floorCell);  // so that F2 has map.txt to write
        const mason::Saving saved = mason::saveWorld(*d.s);
        EXPECT_TRUE(saved.sourceSaved) << c.name << ": " << saved.message;
        EXPECT_EQ(saved.message, "saved the source; world files not written: " + mason::errorsListed(errors)) << c.name;
        EXPECT_TRUE(mason::unchanged(*d.s)) << c.name;
        EXPECT_FALSE(std::filesystem::exists("WORLD.000")) << c.name;
        EXPECT_FALSE(std::filesystem::exists("WORLD.SCR")) << c.name;
        EXPECT_EQ(testing_support::contentsOf("scripts.txt"), scripts) << c.name;
        EXPECT_EQ(d.s->checkErrors, errors) << c.name;
    }
}

// Y at the leaving question leaves once the source is saved, errors or not:
// nothing of the author's is lost.
TEST(SaveWorld, LeavingWithErrorsSavesTheSourceAndLeaves) {
    DemoFolder d;
    testing_support::TestHost host;
    platform::Machine m{host, "MASON   "};
    m.setScreenMode(platform::graphicsMode);
    d.clearMap();
    host.keys = {"y"};
    EXPECT_TRUE(mason::askToLeave(m, *d.s));
    EXPECT_TRUE(mason::unchanged(*d.s));
    EXPECT_GT(d.s->checkErrors, 0);
}

// While check finds errors, the status bar's first row ends with how many.
TEST(StatusBar, ShowsTheErrorCountWhileThereAreErrors) {
    DemoFolder d;
    testing_support::TestHost host;
    platform::Machine m{host, "MASON   "};
    m.setScreenMode(platform::graphicsMode);
    struct Case {
        int errors;
        std::string end;
    } cases[] = {{0, "F1 help"}, {1, " 1 error"}, {12, " 12 errors"}};
    for (const Case& c : cases) {
        d.s->checkErrors = c.errors;
        mason::moveStatusBar(*d.s);
        mason::drawStatusBar(m, *d.s);
        const std::string& row = d.s->barShown[0];
        EXPECT_EQ(row.substr(row.size() - c.end.size()), c.end) << c.errors;
    }
}

// F5 plays a world check finds errors in (fief loads whatever the build
// makes; the errors are where its game would end with a report) and counts
// them; a source that does not build is not played, and F5 says why as F2
// does.
TEST(PlayTest, PlaysAWorldWithErrorsAndRefusesOneThatDoesNotBuild) {
    DemoFolder d;
    std::filesystem::create_directory("scratch");
    ScratchHost host;
    host.folder = (d.dir.path() / "scratch").string();
    platform::Machine m{host, "MASON   "};
    m.setScreenMode(platform::graphicsMode);
    d.clearMap();
    host.keys = {platform::keys::characterKey(platform::keys::escape)};  // fief's stop report …
    host.keys.resize(400, " ");                                          // … waits, then takes a key
    mason::playTest(m, *d.s, false);
    EXPECT_EQ(d.s->message.rfind("play: ", 0), 0u) << d.s->message;
    EXPECT_EQ(d.s->checkErrors, 1);

    for (int n = 0; n < 94; ++n)
        mason::changeCell(*d.s, n % mason::columns, 2 + n / mason::columns, {fief::floor, int16_t(100 + n), 0, 0});
    mason::playTest(m, *d.s, false);
    EXPECT_EQ(d.s->message, "not played: the legend's 94 characters are all in use");
    EXPECT_EQ(mason::saveWorld(*d.s).message, "not saved: the legend's 94 characters are all in use");
}

}  // namespace
