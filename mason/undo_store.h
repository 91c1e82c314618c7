// The history of map changes for undo and redo: a ring of steps, each a run of
// cell changes in a ring of its own, all of it allocated at start-up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "mason/cell.h"

namespace mason {

struct CellChange {
    int8_t x = 0, y = 0;
    Cell before{}, after{};
};

class UndoStore {
public:
    // Steps kept: at least 256 of them, each as large as a whole playfield.
    static constexpr size_t stepCapacity = 512;
    static constexpr size_t changeCapacity = 256 * playfieldCells;

    UndoStore();

    // Adds a change to the open step, opening one when none is (which drops
    // every step that could be redone). A cell changed again in the same step
    // keeps its first `before`, so a step never holds more than a playfield.
    void record(int x, int y, const Cell& before, const Cell& after);
    // Ends the open step; the next record starts another.
    void closeStep();

    bool canUndo() const { return current_ > 0; }
    bool canRedo() const { return current_ < count_; }

    // The changes of the step to undo (newest first) or redo (oldest first),
    // handed to `apply` as (x, y, value to set); the step moves across.
    template <class Apply>
    void undo(Apply apply) {
        closeStep();
        if (!canUndo()) return;
        const Step& step = stepAt(--current_);
        for (size_t i = step.length; i-- > 0;) {
            const CellChange& c = changeAt(step.start + i);
            apply(c.x, c.y, c.before);
        }
    }
    template <class Apply>
    void redo(Apply apply) {
        closeStep();
        if (!canRedo()) return;
        const Step& step = stepAt(current_++);
        for (size_t i = 0; i < step.length; ++i) {
            const CellChange& c = changeAt(step.start + i);
            apply(c.x, c.y, c.after);
        }
    }

    size_t undoSteps() const { return current_; }

private:
    struct Step {
        size_t start = 0;  // absolute change number (the ring index is start % changeCapacity)
        size_t length = 0;
    };

    Step& stepAt(size_t n) { return steps_[(oldest_ + n) % stepCapacity]; }
    CellChange& changeAt(size_t n) { return changes_[n % changeCapacity]; }
    void openStep();
    void dropOldestStep();

    std::unique_ptr<CellChange[]> changes_;
    std::array<Step, stepCapacity> steps_{};
    size_t oldest_ = 0;   // ring index of the oldest step kept
    size_t count_ = 0;    // steps kept, undoable and redoable
    size_t current_ = 0;  // steps that can be undone
    bool open_ = false;
    // Within the open step: the change of each playfield cell, or -1.
    std::array<int32_t, playfieldCells> changeOfCell_;
};

}  // namespace mason
