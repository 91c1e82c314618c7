// The label index of a script: built by one scan, then changed in place by
// each rewritten byte, which touches only the pairs it belongs to.
#include "fief/label_index.h"

#include <algorithm>

#include "fief/world_format.h"

namespace fief {

namespace {

constexpr int values = 256, slots = 2 * values;

bool isMarker(int byte) { return byte == labelMark || byte == disabledMark; }

int slotOf(uint8_t mark, uint8_t value) { return (mark == labelMark ? 0 : values) + value; }

// The byte at position p, counted from 1.
uint8_t byteAt(const platform::Text& script, int p) { return uint8_t(script[size_t(p - 1)]); }

}  // namespace

void LabelIndex::build(const platform::Text& script) {
    const int length = int(script.size());
    std::vector<uint16_t> count(slots + 1, 0);
    for (int v = 1; v < length; ++v)
        if (isMarker(byteAt(script, v))) ++count[slotOf(byteAt(script, v), byteAt(script, v + 1)) + 1];
    start_.assign(slots + 1, 0);
    for (int s = 0; s < slots; ++s) start_[s + 1] = uint16_t(start_[s] + count[s + 1]);
    positions_.assign(start_[slots], 0);
    std::vector<uint16_t> next(start_.begin(), start_.end() - 1);
    for (int v = 1; v < length; ++v)
        if (isMarker(byteAt(script, v)))
            positions_[next[slotOf(byteAt(script, v), byteAt(script, v + 1))]++] = uint16_t(v);
    built_ = true;
}

int LabelIndex::first(const platform::Text& script, uint8_t mark, int value) {
    if (!isMarker(mark) || value < 0 || value >= values || script.size() < 2) return 0;
    if (!built_) build(script);
    const int s = slotOf(mark, uint8_t(value));
    return start_[s] < start_[s + 1] ? positions_[start_[s]] : 0;
}

void LabelIndex::remove(int slot, int v) {
    const auto begin = positions_.begin() + start_[slot], end = positions_.begin() + start_[slot + 1];
    const auto it = std::lower_bound(begin, end, v);
    if (it == end || *it != v) return;
    positions_.erase(it);
    for (int s = slot + 1; s <= slots; ++s) --start_[s];
}

void LabelIndex::insert(int slot, int v) {
    const auto begin = positions_.begin() + start_[slot], end = positions_.begin() + start_[slot + 1];
    positions_.insert(std::lower_bound(begin, end, v), uint16_t(v));
    for (int s = slot + 1; s <= slots; ++s) ++start_[s];
}

void LabelIndex::rewrite(platform::Text& script, int v, uint8_t to) {
    const int length = int(script.size());
    if (v < 1 || v > length) return;
    if (!built_) build(script);
    const uint8_t from = byteAt(script, v);
    if (from == to) return;
    // Byte v is the value of the pair that starts one before it, and the
    // marker of the pair that starts at it. Both leave their slots before
    // either enters its new one, so the table never outgrows its memory.
    const bool valueOfPair = v >= 2 && isMarker(byteAt(script, v - 1));
    const bool markerOfPair = v < length;
    if (valueOfPair) remove(slotOf(byteAt(script, v - 1), from), v - 1);
    if (markerOfPair && isMarker(from)) remove(slotOf(from, byteAt(script, v + 1)), v);
    if (valueOfPair) insert(slotOf(byteAt(script, v - 1), to), v - 1);
    if (markerOfPair && isMarker(to)) insert(slotOf(to, byteAt(script, v + 1)), v);
    platform::overwriteText(script, v, 1, platform::charText(to));
}

}  // namespace fief
