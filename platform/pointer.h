// The pointer (a mouse) for the programs that ask for it: its events in the
// picture's coordinates, queued beside the keys in a ring of fixed size, so
// that moving the pointer never allocates.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

inline constexpr size_t pointerQueueSize = 32;

// The pointer's buttons: the first (the left one of a mouse) draws, the second
// (the right one) picks.
inline constexpr uint8_t firstButton = 1, secondButton = 2;

struct PointerEvent {
    enum Kind : uint8_t { move, press, release } kind = move;
    uint8_t button = 0;    // press, release: firstButton or secondButton; move: 0
    uint8_t held = 0;      // the buttons down once the event is over, as a set of their bits
    int16_t x = 0, y = 0;  // picture coordinates, 0..319 and 0..199

    bool operator==(const PointerEvent&) const = default;
};

class PointerRing {
public:
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }

    // A move after a move still waiting takes its place: only where the
    // pointer went matters, and a sweep across the window cannot fill the
    // ring. Any other event finding the ring full is dropped, as a key is.
    void push(const PointerEvent& event) {
        if (event.kind == PointerEvent::move && count_ > 0) {
            PointerEvent& newest = slots_[(first_ + count_ - 1) % pointerQueueSize];
            if (newest.kind == PointerEvent::move) {
                newest = event;
                return;
            }
        }
        if (count_ == pointerQueueSize) return;
        slots_[(first_ + count_) % pointerQueueSize] = event;
        ++count_;
    }

    // The oldest event. Only when not empty().
    PointerEvent pop() {
        const PointerEvent event = slots_[first_];
        first_ = (first_ + 1) % pointerQueueSize;
        --count_;
        return event;
    }

    void clear() { first_ = count_ = 0; }

private:
    std::array<PointerEvent, pointerQueueSize> slots_{};
    size_t first_ = 0, count_ = 0;
};

}  // namespace platform
