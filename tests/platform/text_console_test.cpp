// The text grid: cursor and window rules, wrapping, line ends and scrolling,
// tabs and picture printing, read back from the picture cell by cell.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/glyphs.h"
#include "support/test_host.h"

namespace {

using platform::MachineInternals;
using platform::HostAccess;

using testing_support::errorOf;

using platform::PictureItem;
using platform::Text;
namespace msg = platform::msg;

// Adds reading back to the screen fixture: a test prints, then the cells are recognised by
// comparing pixels with the glyph table, so an expectation covers what was really drawn and not a
// stored copy of the characters. Rows and columns count from 1, as they do for locateText.
struct TextConsoleTest : ::testing::Test, testing_support::ScreenFixture {
    // The character shown in a cell: the first code, printable ones first,
    // whose glyph has exactly the cell's non-zero pixels; '?' when none has.
    char cellText(int row, int column) const {
        // A code matches when 64 pixels agree, the dark ones as well as the lit ones; the first
        // difference rejects it. The text colour plays no part, because a pixel counts as lit
        // whenever it is not 0.
        auto matches = [&](int code) {
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    // Bit 7 of a glyph byte is the leftmost pixel: x = 0 tests 0x80 and x = 7
                    // tests 0x01.
                    bool set = platform::cp437Glyphs[code][y] & (0x80 >> x);
                    // Cells are 8 by 8 pixels and count from 1, hence the two subtractions. Row 2,
                    // column 3 begins at pixel (16, 8), which is index 8 * 320 + 16 = 2576.
                    bool lit = m.picture()[(8 * (row - 1) + y) * platform::screenWidth + 8 * (column - 1) + x] != 0;
                    if (set != lit) return false;
                }
            return true;
        };
        // Code 0 has a blank glyph just as the space has. Starting at 32 makes an empty cell read
        // as a space, so tests can compare with ordinary blanks.
        for (int code = 32; code < 256; ++code)
            if (matches(code)) return char(code);
        for (int code = 0; code < 32; ++code)
            if (matches(code)) return char(code);
        return '?';
    }
    // Both ends are included, so 1 to 3 reads three cells; an end before the start gives an empty
    // text.
    Text rowText(int row, int from = 1, int to = platform::textColumns) const {
        Text shown;
        for (int column = from; column <= to; ++column) shown += cellText(row, column);
        return shown;
    }
    // Column 41 is a valid expectation: the cursor rests there after a full row, until something
    // more is printed.
    void expectCursor(int row, int column) const {
        EXPECT_EQ(m.textState().row, row);
        EXPECT_EQ(m.textState().column, column);
    }
    // Every pixel of text row `row` in colour `colour`, so that drawn blanks show.
    void paintRow(int row, uint8_t colour) {
        // Writes eight pixel rows straight into the screen without printing, so the cursor stays
        // where it is. Row 3 covers indices 5120 to 7679.
        std::fill_n(MachineInternals::screen(m).begin() + 8 * (row - 1) * platform::screenWidth,
                    8 * platform::screenWidth, colour);
    }
};

// The wrap is put off until there is something to print: the 40th character leaves the cursor past
// the row's end, and the next one moves to row 2 before it is drawn.
TEST_F(TextConsoleTest, FortyCharactersLeaveColumn41AndThe41stStartsTheNextRow) {
    m.printText(Text(40, 'x'), false);
    expectCursor(1, 41);
    m.printText("y", false);
    EXPECT_EQ(rowText(1), Text(40, 'x'));
    EXPECT_EQ(cellText(2, 1), 'y');
    expectCursor(2, 2);
}

TEST_F(TextConsoleTest, TextThatDoesNotFitTheRestOfTheRowStartsOnTheNext) {
    struct Case {
        int startColumn, length;
        int firstRow, firstColumn;  // where the text's first character lands
        int endRow, endColumn;
    };
    // Whether a text fits depends on its last column. From 35, ten characters would end in column
    // 44, so the text moves to row 4 and ends before column 11; six end in column 40 and stay. The
    // 45 characters put 40 on row 3 and five on row 4.
    const Case cases[] = {
        {35, 10, 4, 1, 4, 11},  // would overrun: the line is ended first
        {35, 6, 3, 35, 3, 41},  // fits exactly
        {1, 45, 3, 1, 4, 6},    // longer than a row from column 1: wraps, no empty row
        {41, 1, 4, 1, 4, 2},    // after a full row
    };
    for (const Case& c : cases) {
        m.setScreenMode(platform::graphicsMode);
        // locateText refuses column 41, so that start is reached by going to column 40 and
        // printing one character there.
        m.locateText(3, std::min(c.startColumn, 40));
        if (c.startColumn == 41) m.printText("!", false);
        m.printText(Text(size_t(c.length), 'w'), false);
        EXPECT_EQ(cellText(c.firstRow, c.firstColumn), 'w') << c.startColumn << " " << c.length;
        EXPECT_EQ(m.textState().row, c.endRow) << c.startColumn << " " << c.length;
        EXPECT_EQ(m.textState().column, c.endColumn) << c.startColumn << " " << c.length;
        // Applies where the text was moved down from the middle of a row. Starting at 35, the six
        // cells 35 to 40 must still be blank; the other cases have printed on row 3 themselves.
        if (c.firstColumn == 1 && c.startColumn > 1 && c.startColumn < 41) {
            EXPECT_EQ(rowText(3, c.startColumn), Text(size_t(41 - c.startColumn), ' ')) << "nothing printed on row 3";
        }
    }
}

TEST_F(TextConsoleTest, LineEndAfterTextAndOnItsOwn) {
    m.printText("ab", true);
    expectCursor(2, 1);
    // The full row has left the cursor in column 41 of row 2. The line end takes the place of the
    // wrap that was due, so the cursor goes to row 3 and not to row 4.
    m.printText(Text(40, 'c'), true);  // one line end, not two
    expectCursor(3, 1);
    m.printText("", true);
    expectCursor(4, 1);
    EXPECT_EQ(rowText(2), Text(40, 'c'));
}

TEST_F(TextConsoleTest, CodesBelow32AreDrawnAsGlyphs) {
    // Built from a character list because the text holds a zero byte, at which a string literal
    // would be cut off. Carriage return and line feed take one cell each here and move the cursor
    // like letters.
    m.printText(Text{'\r', '\n', '\x01', '\0'}, false);
    expectCursor(1, 5);
    EXPECT_EQ(rowText(1, 1, 4), (Text{'\r', '\n', '\x01', ' '}));
}

TEST_F(TextConsoleTest, Row25IsReachableInTheDefaultWindowAndPrintingThereDoesNotScroll) {
    m.printText("top", false);
    m.locateText(25, 1);
    m.printText(Text(40, 'z'), false);
    // The last cell of the screen is filled, yet nothing scrolls, because the wrap is still
    // pending. "top" on row 1 proves that the picture did not move.
    expectCursor(25, 41);
    EXPECT_EQ(rowText(1, 1, 3), "top");
    EXPECT_EQ(rowText(25), Text(40, 'z'));
}

TEST_F(TextConsoleTest, LineEndOnTheBottomRowScrollsTheWindowOnly) {
    m.setTextWindow(5, 10);
    for (int y = 0; y < platform::screenHeight; ++y) paintRow(y / 8 + 1, uint8_t(y / 8 + 1));
    // Pixel row 43 lies in text row 6 and gets a different value in neighbouring columns, so a
    // scroll that also shifted pixels sideways would show. The values wrap at 256: x = 319 holds
    // 63.
    for (int x = 0; x < platform::screenWidth; ++x)
        MachineInternals::screen(m)[(8 * 5 + 3) * platform::screenWidth + x] = uint8_t(x);
    m.locateText(10, 7);
    // Cleared after the preparation, so that the check below sees what the line end alone does.
    HostAccess::pictureChanged(m) = false;
    m.printText("", true);
    expectCursor(10, 1);
    EXPECT_TRUE(HostAccess::pictureChanged(m));
    auto pixel = [&](int x, int y) { return int(m.picture()[y * platform::screenWidth + x]); };
    for (int row = 1; row <= 25; ++row) {
        // Rows outside 5 to 10 keep their own number, row 10 is cleared to 0, and rows 5 to 9 show
        // the number of the row below them: row 5 becomes 6.
        int expected = row < 5 || row > 10 ? row : row == 10 ? 0 : row + 1;
        for (int y = 8 * (row - 1); y < 8 * row; ++y) {
            if (y == 8 * 4 + 3) continue;  // the row that moved up from 8 · 5 + 3
            // Two samples per pixel row are enough for rows of one colour: one near the left edge,
            // in a column that changes with y, and the last column of the screen.
            ASSERT_EQ(pixel(y % 7, y), expected) << "pixel row " << y;
            ASSERT_EQ(pixel(319, y), expected) << "pixel row " << y;
        }
    }
    for (int x = 0; x < platform::screenWidth; ++x) ASSERT_EQ(pixel(x, 8 * 4 + 3), x % 256) << x;
}

TEST_F(TextConsoleTest, LineEndOnRow25BelowTheWindowContinuesOnTheWindowsBottomRow) {
    m.locateText(24, 1);
    m.printText("a", false);
    m.locateText(25, 1);
    // Row 25 lies outside the default window, which ends at row 24. The line end therefore scrolls
    // the window by one row and brings the cursor back into it, and leaves the status text alone.
    m.printText("status", true);
    expectCursor(24, 1);
    EXPECT_EQ(rowText(23, 1, 1), "a");  // the window scrolled
    EXPECT_EQ(rowText(24), Text(40, ' '));
    EXPECT_EQ(rowText(25, 1, 6), "status");  // row 25 stays as it was
}

TEST_F(TextConsoleTest, TabToFillsBlanksUpToTheColumn) {
    struct Case {
        int from;  // 41: after a full row
        int endRow, firstBlank, lastBlank;
    };
    // Blanks run up to the column before the target: from 5 to 40 they fill columns 5 to 39. The
    // range 0 to -1 holds no column, so that case expects an untouched row.
    const Case cases[] = {
        {5, 3, 5, 39},   // 35 blanks
        {40, 3, 0, -1},  // nothing printed
        {41, 4, 1, 39},  // beyond: the next row from column 1
    };
    for (const Case& c : cases) {
        m.setScreenMode(platform::graphicsMode);
        // A blank drawn on black could not be told from an untouched cell. On colour 9, drawn
        // blanks show as 0.
        paintRow(3, 9);
        paintRow(4, 9);
        m.locateText(3, std::min(c.from, 40));
        if (c.from == 41) m.printText("!", false);
        m.tabTo(40);
        expectCursor(c.endRow, 40);
        for (int column = 1; column <= 40; ++column) {
            bool blank = column >= c.firstBlank && column <= c.lastBlank;
            // The top left pixel stands for the whole cell, since the row checked holds nothing
            // but paint and blanks; the "!" of the last case is on row 3, while row 4 is checked.
            bool drawn = m.picture()[(8 * (c.endRow - 1)) * platform::screenWidth + 8 * (column - 1)] == 0;
            EXPECT_EQ(drawn, blank) << c.from << " column " << column;
        }
    }
    // Column 10 is already behind the cursor, so the tab ends the line first and then counts from
    // column 1 of row 2.
    m.locateText(1, 30);
    m.tabTo(10);  // beyond, within one row
    expectCursor(2, 10);
}

TEST_F(TextConsoleTest, PicturesFormatTheirItems) {
    struct Case {
        Text picture;
        std::vector<PictureItem> items;
        Text printed;
    };
    const Case cases[] = {
        {"##", {int16_t(7)}, " 7"},
        {"##", {int16_t(100)}, "%100"},
        {"##", {int16_t(-5)}, "-5"},
        {"##", {int16_t(-15)}, "%-15"},
        {"##", {int16_t(1), int16_t(2), int16_t(-3)}, " 1 2-3"},  // the picture again for each item
        {"##/# - \\          \\", {int16_t(12), int16_t(3), Text("Continual")}, "12/3 - Continual   "},
        {"Ready:  x\\ \\    Enter:change", {Text("5")}, "Ready:  x5      Enter:change"},
        {"Ready:  x\\ \\    Enter:change", {Text("1234")}, "Ready:  x123    Enter:change"},
        {"\\ \\", {Text("")}, "   "},
        {"\\\\", {Text("abc")}, "ab"},
        {"x#y#z", {int16_t(1)}, "x1y"},  // literals after the last field used, up to the next field
        {"x#y#z", {int16_t(1), int16_t(2), int16_t(3)}, "x1y2zx3y"},
        {"\\ a#", {int16_t(4)}, "\\ a4"},  // a "\" not closed after blanks is a literal
    };
    for (const Case& c : cases) {
        m.setScreenMode(platform::graphicsMode);
        m.printPicture(c.picture, c.items, false);
        // Reads just the expected length; the cursor check that follows shows that nothing more
        // was printed after it.
        EXPECT_EQ(rowText(1, 1, int(c.printed.size())), c.printed) << c.picture;
        expectCursor(1, int(c.printed.size()) + 1);
    }
}

TEST_F(TextConsoleTest, PictureWithLineEnd) {
    // The ":" after the last field is still printed, and the line end comes after it.
    m.printPicture("#:", std::vector<PictureItem>{int16_t(5)}, true);
    EXPECT_EQ(rowText(1, 1, 2), "5:");
    expectCursor(2, 1);
}

TEST_F(TextConsoleTest, PictureThatCannotTakeItsItemsPrintsNothing) {
    struct Case {
        Text picture;
        std::vector<PictureItem> items;
    };
    // In the last case the first item fits its field and the second does not. It must still print
    // nothing, so the items have to be checked against the picture before the first character is
    // drawn.
    const Case cases[] = {
        {"no fields", {int16_t(1)}},
        {"##", {}},
        {"##", {Text("1")}},
        {"\\ \\ #", {Text("ab"), Text("cd")}},
    };
    for (const Case& c : cases) {
        m.setScreenMode(platform::graphicsMode);
        HostAccess::pictureChanged(m) = false;
        // A line end is asked for as well, so one carried out in spite of the error would move the
        // cursor off row 1.
        EXPECT_EQ(errorOf([&] { m.printPicture(c.picture, c.items, true); }), msg::illegalFunctionCall) << c.picture;
        EXPECT_FALSE(HostAccess::pictureChanged(m)) << c.picture;
        expectCursor(1, 1);
    }
}

TEST_F(TextConsoleTest, WindowAndCursorMoves) {
    // Setting a window also moves the cursor to the first column of its top row.
    m.setTextWindow(3, 25);
    expectCursor(3, 1);
    m.locateText(25, 40);
    // An omitted row or column keeps its present value: the row stays 25 here, and the column
    // stays 7 in the next call.
    m.locateText(std::nullopt, 7);
    expectCursor(25, 7);
    m.locateText(3, std::nullopt);
    expectCursor(3, 7);
    m.setTextColour(255);
    m.hideKeyLine();
    EXPECT_EQ(m.textState().colour, 255);
    m.setTextWindow(10, 12);
    m.locateText(25, 1);  // allowed whatever the window while the key line is hidden
    expectCursor(25, 1);
}

TEST_F(TextConsoleTest, InvalidArgumentsLeaveTheStateUnchanged) {
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"row 4 above the window", [&] { m.locateText(4, 1); }},
        {"row 11 below the window", [&] { m.locateText(11, std::nullopt); }},
        {"row 26", [&] { m.locateText(26, 1); }},
        {"row 0", [&] { m.locateText(0, 1); }},
        {"column 0 with a good row", [&] { m.locateText(6, 0); }},
        {"column 41", [&] { m.locateText(std::nullopt, 41); }},
        {"colour -1", [&] { m.setTextColour(-1); }},
        {"colour 256", [&] { m.setTextColour(256); }},
        {"window 0..5", [&] { m.setTextWindow(0, 5); }},
        {"window 6..5", [&] { m.setTextWindow(6, 5); }},
        {"window 1..26", [&] { m.setTextWindow(1, 26); }},
        {"tab to 0", [&] { m.tabTo(0); }},
        {"tab to 41", [&] { m.tabTo(41); }},
    };
    // The same valid state is set up before each call, so one call cannot hide or cause the
    // failure of another.
    for (const auto& [name, call] : calls) {
        m.setScreenMode(platform::graphicsMode);
        m.setTextWindow(5, 10);
        m.locateText(7, 9);
        m.setTextColour(44);
        HostAccess::pictureChanged(m) = false;
        EXPECT_EQ(errorOf(call), msg::illegalFunctionCall) << name;
        // The call with row 6 and column 0 has one good argument and one bad. The row must still
        // be 7 afterwards, so both have to be checked before either is stored.
        EXPECT_EQ(m.textState().row, 7) << name;
        EXPECT_EQ(m.textState().column, 9) << name;
        EXPECT_EQ(m.textState().colour, 44) << name;
        EXPECT_EQ(m.textState().windowTop, 5) << name;
        EXPECT_EQ(m.textState().windowBottom, 10) << name;
        EXPECT_FALSE(HostAccess::pictureChanged(m)) << name;
    }
}

}  // namespace
