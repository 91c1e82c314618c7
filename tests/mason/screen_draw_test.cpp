// A padded row covers what the row showed before up to its width and leaves
// the cells beyond it alone, whatever the lengths of its two parts.
#include "mason/screen_draw.h"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_cells.h"
#include "support/test_host.h"

namespace {

struct PaddedCase {
    const char* name;
    int column, width;
    const char *text, *after;
    std::string shown;  // the row from column 1 to 40, over a row of '#'
};

TEST(PrintPadded, CoversItsWidthAndNothingBeyond) {
    const std::string full(platform::textColumns, '#');
    const PaddedCase cases[] = {
        {"short: blanks to the width", 3, 8, "ab", "", "##ab      " + full.substr(10)},
        {"long: cut at the width", 1, 5, "abcdefgh", "", "abcde" + full.substr(5)},
        {"the mark after the text", 1, 8, "abc", "...", "abc...  " + full.substr(8)},
        {"the mark cut where the text fills the width", 1, 4, "abc", "...", "abc." + full.substr(4)},
        {"a text that fills the width leaves no room for the mark", 1, 3, "abc", "...", "abc" + full.substr(3)},
        {"empty: the width blanked", 2, 4, "", "", "#    " + full.substr(5)},
        {"to the screen's edge", 31, 10, "edge", "", full.substr(0, 30) + "edge      "},
    };
    for (const PaddedCase& c : cases) {
        testing_support::TestHost host;
        platform::Machine m{host, "MASON   "};
        m.setScreenMode(platform::graphicsMode);
        m.setTextColour(15);
        mason::printPadded(m, 5, 1, platform::textColumns, full);
        mason::printPadded(m, 5, c.column, c.width, c.text, c.after);
        EXPECT_EQ(testing_support::screenCells(m.picture().data(), 5, 1, platform::textColumns), c.shown) << c.name;
    }
}

}  // namespace
