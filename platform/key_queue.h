// The keyboard buffer: a ring of its fixed number of places, filled in place,
// so that typing never allocates. A key arriving when every place is taken is
// dropped, as the PC's buffer drops it.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>

#include "platform/text_value.h"

namespace platform {

using KeyString = Text;

template <size_t places>
class KeyRing {
public:
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    bool full() const { return count_ == places; }

    // Queues key at the back; false (and nothing queued) when the ring is full.
    bool push(const KeyString& key) {
        if (full()) return false;
        // An assignment into a place's own bytes: a key is at most a few bytes.
        slots_[(first_ + count_) % places].assign(key);
        ++count_;
        return true;
    }

    // The oldest key, moved out of its place. Only when not empty().
    KeyString pop() {
        KeyString key;
        key.swap(slots_[first_]);
        first_ = (first_ + 1) % places;
        --count_;
        return key;
    }

    const KeyString& front() const { return slots_[first_]; }
    void clear() { first_ = count_ = 0; }

    // Oldest first, for the tests' view of what waits.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = KeyString;
        using difference_type = std::ptrdiff_t;
        using pointer = const KeyString*;
        using reference = const KeyString&;
        const_iterator(const KeyRing* ring, size_t n) : ring_(ring), n_(n) {}
        reference operator*() const { return ring_->slots_[(ring_->first_ + n_) % places]; }
        const_iterator& operator++() {
            ++n_;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return n_ == other.n_; }

    private:
        const KeyRing* ring_;
        size_t n_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, count_}; }

private:
    std::array<KeyString, places> slots_{};
    size_t first_ = 0, count_ = 0;
};

}  // namespace platform
