// The label index of a script: built by one scan when first read, then changed
// in place by each rewritten byte, which touches only the pairs it belongs to.
#include "fief/label_index.h"

#include <algorithm>

#include "fief/world_format.h"

namespace fief {

namespace {

constexpr int markers = 2, values = 256;

bool isMarker(int byte) { return byte == labelMark || byte == disabledMark; }

// The byte at position p, counted from 1.
uint8_t byteAt(const platform::Text& script, int p) { return uint8_t(script[size_t(p - 1)]); }

}  // namespace

int LabelIndex::slot(uint8_t mark, uint8_t value) { return (mark == labelMark ? 0 : values) + value; }

void LabelIndex::build(const platform::Text& script) {
    positions_.assign(markers * values, {});
    const int length = int(script.size());
    for (int v = 1; v < length; ++v)
        if (isMarker(byteAt(script, v))) positions_[slot(byteAt(script, v), byteAt(script, v + 1))].push_back(v);
    built_ = true;
}

int LabelIndex::first(const platform::Text& script, uint8_t mark, int value) {
    if (!isMarker(mark) || value < 0 || value >= values) return 0;
    if (!built_) build(script);
    const std::vector<int>& at = positions_[slot(mark, uint8_t(value))];
    return at.empty() ? 0 : at.front();
}

void LabelIndex::remove(uint8_t mark, uint8_t value, int v) {
    std::vector<int>& at = positions_[slot(mark, value)];
    const auto it = std::lower_bound(at.begin(), at.end(), v);
    if (it != at.end() && *it == v) at.erase(it);
}

void LabelIndex::insert(uint8_t mark, uint8_t value, int v) {
    std::vector<int>& at = positions_[slot(mark, value)];
    at.insert(std::lower_bound(at.begin(), at.end(), v), v);
}

void LabelIndex::rewrite(platform::Text& script, int v, uint8_t to) {
    const int length = int(script.size());
    if (v < 1 || v > length) return;
    if (!built_) build(script);
    const uint8_t from = byteAt(script, v);
    if (from == to) return;
    // Byte v is the value of the pair that starts one before it…
    if (v >= 2 && isMarker(byteAt(script, v - 1))) {
        remove(byteAt(script, v - 1), from, v - 1);
        insert(byteAt(script, v - 1), to, v - 1);
    }
    // …and the marker of the pair that starts at it.
    if (v < length) {
        if (isMarker(from)) remove(from, byteAt(script, v + 1), v);
        if (isMarker(to)) insert(to, byteAt(script, v + 1), v);
    }
    script[size_t(v - 1)] = char(to);
}

}  // namespace fief
