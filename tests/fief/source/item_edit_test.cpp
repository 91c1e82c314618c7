// items.txt saved by the editor: only the lines of items whose tile changed,
// their spacing and comments kept; new items at the end.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "fief/source/item_source.h"

namespace {

TEST(ItemEdit, ChangesOnlyTheEditedLines) {
    struct Case {
        const char* name;
        std::string before;
        std::array<std::pair<int, int>, 2> changes;  // item, tile; item 0: none
        std::string expected;
    };
    const std::string demo = "# pictures\n1 36    # health\n\n2  22\n";
    const Case cases[] = {
        {"nothing changed", demo, {}, demo},
        {"a tile, its comment and spacing kept", demo, {{{1, 7}}}, "# pictures\n1 7    # health\n\n2  22\n"},
        {"a wider tile", demo, {{{2, 255}}}, "# pictures\n1 36    # health\n\n2  255\n"},
        {"to 0: the line stays", demo, {{{1, 0}}}, "# pictures\n1 0    # health\n\n2  22\n"},
        {"a new item at the end", demo, {{{40, 3}, {2, 5}}}, "# pictures\n1 36    # health\n\n2  5\n40 3\n"},
        {"no last line end", "1 36", {{{3, 9}}}, "1 36\n3 9\n"},
        {"CRLF lines", "1 36\r\n2 22\r\n", {{{2, 1}}}, "1 36\r\n2 1\r\n"},
        {"tabs", "1\t36\t# health\n", {{{1, 4}}}, "1\t4\t# health\n"},
    };
    for (const Case& c : cases) {
        std::array<int16_t, 256> items{};
        std::vector<fief_source::Finding> errors;
        fief_source::FileErrors fileErrors(fief_source::itemSourceName, errors);
        fief_source::parseItems(c.before, items, nullptr, fileErrors);
        ASSERT_TRUE(errors.empty()) << c.name;
        for (const auto& [item, tile] : c.changes)
            if (item) items[item] = int16_t(tile);
        const std::string after = fief_source::editItems(c.before, items);
        EXPECT_EQ(after, c.expected) << c.name;
        // What is written reads back as the table it was written from.
        std::array<int16_t, 256> read{};
        fief_source::parseItems(after, read, nullptr, fileErrors);
        EXPECT_EQ(read, items) << c.name;
    }
}

}  // namespace
