// Rows cut at blanks: a word is split only when it alone is wider than the row.
#include "mason/text_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

TEST(TextWrap, CutsAtBlanksAndSplitsOnlyAWordWiderThanTheRow) {
    const struct {
        const char* text;
        size_t width, indent;
        Rows rows;
    } cases[] = {
        {"fits", 10, 0, {"fits"}},
        {"", 10, 0, {""}},
        {"exactly ten", 11, 0, {"exactly ten"}},
        {"unknown operation \"showTxt\"", 20, 0, {"unknown operation", "\"showTxt\""}},
        // a blank just past the width still ends the row's last word
        {"0123456789 next", 10, 0, {"0123456789", "next"}},
        {"blanks   between   words", 9, 0, {"blanks", "between", "words"}},
        {"abcdefghijklmnop qr", 8, 0, {"abcdefgh", "ijklmnop", "qr"}},
        {"F4         the status line in full",
         20,
         11,
         {"F4         the", "           status", "           line in", "           full"}},
    };
    for (const auto& c : cases) {
        const Rows rows = mason::wrapText(c.text, c.width, c.indent);
        EXPECT_EQ(rows, c.rows) << c.text;
        for (const std::string& row : rows) EXPECT_LE(row.size(), c.width) << c.text;
    }
}

TEST(TextWrap, FitsIntoRowsWithAMarkWhenTheTextGoesOn) {
    std::vector<std::string_view> rows;
    EXPECT_FALSE(mason::fitRows("two short rows", 9, 2, rows));
    EXPECT_EQ(rows, (std::vector<std::string_view>{"two short", "rows"}));

    EXPECT_TRUE(mason::fitRows("one two three four five six", 10, 2, rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], "one two");
    // the last row leaves room for the mark, at a word's end
    EXPECT_EQ(rows[1], "three");
    EXPECT_LE(rows[1].size() + mason::moreMark.size(), 10u);
}

}  // namespace
