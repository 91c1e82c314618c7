// Where the labels of one script stand, so that a jump finds its label without
// scanning the script: for each marker (label or switched-off label) and each
// value, the positions of that pair of bytes, in order.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/text_value.h"

namespace fief {

class LabelIndex {
public:
    // The first position v, 1 ≤ v ≤ length − 1, at which byte v is `mark` and
    // byte v + 1 is `value`, as a plain byte scan finds it; 0 when there is none.
    // `mark` is the label or the switched-off label marker.
    int first(const platform::Text& script, uint8_t mark, int value);

    // Overwrites byte v of the script with `to`, keeping the index in step.
    // Scripts change only through here once the index has been read.
    void rewrite(platform::Text& script, int v, uint8_t to);

private:
    static int slot(uint8_t mark, uint8_t value);
    void build(const platform::Text& script);
    void remove(uint8_t mark, uint8_t value, int v);
    void insert(uint8_t mark, uint8_t value, int v);

    bool built_ = false;
    std::vector<std::vector<int>> positions_;  // by slot(mark, value), built on first use
};

}  // namespace fief
