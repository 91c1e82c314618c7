// The box preview: fief's own box over the map, from the line's operation to
// its first key wait, one key to close it, and nothing of the editor changed.
#include "mason/script/box_preview.h"

#include <gtest/gtest.h>

#include <string>

#include "fief/script_fixture.h"
#include "mason/mason.h"
#include "mason/mason_fixture.h"

namespace {

using namespace mason_testing;
using script_testing::rowShows;

constexpr int firstRow = 6, column = 6;
constexpr uint8_t floorColour = 7;

platform::Text padded(const std::string& text) {
    platform::Text line = text;
    line.resize(fief::showTextLength, ' ');
    return line;
}

struct Preview {
    std::unique_ptr<mason::MasonState> s = stateWith({"A"});  // an actor on script 1 at (0, 0)
    script_testing::RecordingHost host;
    platform::Machine m{host, mason::moduleName};
    Preview() {
        std::fill_n(&s->world.tilePixels[size_t(floorCell[1]) * fief_source::pixelsPerTile], fief_source::pixelsPerTile,
                    floorColour);
        mason::setUpView(*s);
        m.setScreenMode(platform::graphicsMode);
        host.idleAllowed = 0;
    }
    // The picture the box waited for a key on, with one key for it.
    platform::IndexedScreen at(const std::string& text, int line) {
        host.keys = {"a"};
        host.keyWaitPictures.clear();
        mason::previewBox(m, *s, text, line);
        EXPECT_TRUE(host.keys.empty());
        EXPECT_EQ(host.keyWaitPictures.size(), 1u);
        return host.keyWaitPictures.empty() ? platform::IndexedScreen{} : host.keyWaitPictures[0];
    }
};

const std::string warden =
    "define answer 10\n"
    "script 1\n"                           // 1
    "    waitForSignal\n"                  // 2
    "    label bump\n"                     // 3
    "    showText \"Halt, traveller!\"\n"  // 4
    "    showText \"How will you cross?\"\n"
    "    askChoice answer\n"        // 6
    "    showText \"So be it.\"\n"  // 7
    "    goToLabel 5\n"
    "    showText \"never shown\"\n"
    "    label 5\n"
    "    showText \"Safe travels.\"\n"  // 11
    "    setCell 3 10 wall 2 0 0\n"
    "    setItem 4 9\n"
    "    waitForSignal\n"
    "    goToLabel bump\n";

TEST(BoxPreview, TheTextsFromTheLineToTheFirstKeyWait) {
    Preview p;
    struct Case {
        int line;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {4, {"Halt, traveller!", "How will you cross?", ""}},  // up to the question, whose digit it does not wait for
        {5, {"How will you cross?", ""}},
        {6, {""}},                                // the question itself: an empty box
        {7, {"So be it.", "Safe travels.", ""}},  // the jump followed, the box's operations run
    };
    for (const Case& c : cases) {
        const platform::IndexedScreen picture = p.at(warden, c.line);
        for (size_t r = 0; r < c.rows.size(); ++r)
            EXPECT_TRUE(rowShows(picture, firstRow + int(r), column, padded(c.rows[r]))) << c.line << " row " << r;
        EXPECT_EQ(picture[100 * platform::screenWidth + 37], 223) << "the frame";
        EXPECT_EQ(picture[100 * platform::screenWidth + 34], floorColour) << "the map around the box";
    }
}

TEST(BoxPreview, AFullPageIsTheFirstWait) {
    Preview p;
    std::string text = "script 1\n";
    for (int n = 1; n <= 16; ++n) text += "    showText \"line " + std::to_string(n) + "\"\n";
    text += "    waitForSignal\n    goToLabel 1\n";
    const platform::IndexedScreen picture = p.at(text, 1);
    for (int n = 1; n <= 15; ++n)
        EXPECT_TRUE(rowShows(picture, firstRow + n - 1, column, padded("line " + std::to_string(n))));
}

TEST(BoxPreview, LeavesTheEditorAsItWas) {
    Preview p;
    const auto map = p.s->world.map;
    const auto counters = p.s->view.itemCount;
    p.at(warden, 11);  // sets a cell and a counter in the box
    EXPECT_EQ(p.s->world.map, map);
    EXPECT_EQ(p.s->view.itemCount, counters);
    EXPECT_EQ(std::string(p.s->message), "");
}

TEST(BoxPreview, SaysWhyALineOpensNoBox) {
    Preview p;
    struct Case {
        std::string text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {warden, 2, "preview: a showText or askChoice line opens the box"},
        {warden, 40, "preview: a showText or askChoice line opens the box"},
        {"showText \"outside\"\nscript 1\n", 0, "preview: the line is in no script"},
        {"script 1\n    showText \"too long for one line of the box\"\n", 1,
         "preview: the text does not assemble: line 2: the text has 32 bytes; a dialogue line holds 30"},
        // a refused line elsewhere: the box would run another script than the text says
        {"script 1\n    showText \"Which?\"\n    askChoice answer\n    goToLabel 1\n", 1,
         "preview: the text does not assemble: line 3: \"answer\" is not defined"},
    };
    for (const Case& c : cases) {
        p.s->message.clear();
        mason::previewBox(p.m, *p.s, c.text, c.line);
        EXPECT_EQ(std::string(p.s->message), c.message) << c.text;
        EXPECT_EQ(p.host.keyWantedCalls, 0);
    }
    EXPECT_TRUE(mason::previewable("  askChoice 3 # which"));
    EXPECT_FALSE(mason::previewable("# showText \"x\""));
    EXPECT_FALSE(mason::previewable("\"showText\""));
}

}  // namespace
