// The label index against the plain byte scan it stands for: on random scripts
// full of markers, through random switching of labels off and on, the index
// finds the same position for every marker and value, and the bytes it
// rewrites are the ones the scan would rewrite.
#include "fief/label_index.h"

#include <gtest/gtest.h>

#include <random>

#include "fief/world_format.h"

namespace {

using fief::disabledMark;
using fief::labelMark;
using platform::Text;

// The first v in 1 … length − 1 with byte v = mark and byte v + 1 = value; 0 if none.
int scan(const Text& script, uint8_t mark, int value) {
    for (size_t v = 1; v < script.size(); ++v)
        if (uint8_t(script[v - 1]) == mark && uint8_t(script[v]) == value) return int(v);
    return 0;
}

// Bytes drawn mostly from the markers and a few values, so that labels
// overlap (12 12 5), stand back to back and end the script.
Text randomScript(std::mt19937& random, size_t length) {
    const uint8_t bytes[] = {labelMark, labelMark, disabledMark, disabledMark, 1, 2, 5, 99, 12, 0, 255};
    std::uniform_int_distribution<size_t> pick(0, std::size(bytes) - 1);
    Text script;
    for (size_t i = 0; i < length; ++i) script += char(bytes[pick(random)]);
    return script;
}

TEST(LabelIndex, FindsWhatTheScanFindsThroughAnyRewriting) {
    std::mt19937 random(20261225);
    const int values[] = {0, 1, 2, 5, 12, 99, 255};
    for (size_t length : {0u, 1u, 2u, 3u, 17u, 200u}) {
        for (int trial = 0; trial < 40; ++trial) {
            Text indexed = randomScript(random, length), scanned = indexed;
            fief::LabelIndex index;
            for (int step = 0; step < 60; ++step) {
                for (uint8_t mark : {labelMark, disabledMark})
                    for (int value : values)
                        ASSERT_EQ(index.first(indexed, mark, value), scan(scanned, mark, value))
                            << "length " << length << " trial " << trial << " step " << step << " mark " << int(mark)
                            << " value " << value;
                // switch a label off, or one back on, as disableLabel and enableLabel do
                const bool off = random() % 2;
                const uint8_t from = off ? labelMark : disabledMark, to = off ? disabledMark : labelMark;
                const int value = values[random() % std::size(values)];
                if (const int v = scan(scanned, from, value)) scanned[size_t(v - 1)] = char(to);
                if (const int v = index.first(indexed, from, value)) index.rewrite(indexed, v, to);
                ASSERT_EQ(indexed, scanned);
            }
        }
    }
}

TEST(LabelIndex, ValuesNoByteCanHoldAndOtherMarkersFindNothing) {
    Text script{char(labelMark), 5, char(disabledMark), 7};
    fief::LabelIndex index;
    EXPECT_EQ(index.first(script, labelMark, 5), 1);
    EXPECT_EQ(index.first(script, disabledMark, 7), 3);
    EXPECT_EQ(index.first(script, labelMark, 256 + 5), 0);
    EXPECT_EQ(index.first(script, labelMark, -1), 0);
    EXPECT_EQ(index.first(script, 7, 5), 0);
}

}  // namespace
