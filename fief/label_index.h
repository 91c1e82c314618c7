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
    // Indexes the script as it is now. loadWorld does it for every script, so
    // that play allocates nothing; an index never built is built on first use.
    void build(const platform::Text& script);

    // The first position v, 1 ≤ v ≤ length − 1, at which byte v is `mark` and
    // byte v + 1 is `value`, as a plain byte scan finds it; 0 when there is none.
    // `mark` is the label or the switched-off label marker.
    int first(const platform::Text& script, uint8_t mark, int value);

    // Overwrites byte v of the script with `to`, keeping the index in step.
    // Scripts change only through here once the index has been read.
    void rewrite(platform::Text& script, int v, uint8_t to);

private:
    void remove(int slot, int v);
    void insert(int slot, int v);

    bool built_ = false;
    // The positions of every marker pair, grouped by slot (marker and value)
    // and in order within a slot, whose positions are start_[slot] … start_[slot + 1] − 1.
    // Switching a label off or on moves one or two positions between slots, so
    // the table keeps its size and needs no new memory.
    std::vector<uint16_t> positions_;
    std::vector<uint16_t> start_;
};

}  // namespace fief
