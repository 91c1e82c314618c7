// The history of the editor's changes for undo and redo: a ring of steps, each
// a run of changes in a ring of its own, all of it allocated at start-up. A
// change is to a map cell, a palette entry or an item's tile (its values fit a
// Cell), or to a tile's pixels (at most one tile a step, kept beside the step).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fief/world_format.h"
#include "mason/cell.h"

namespace mason {

using TilePixels = std::array<uint8_t, fief::pixelsPerTile>;

// What a change is to. For a cell, x and y are its place; for a colour, the
// values are {entry, red, green, blue}; for an item, {item, tile, 0, 0}; for
// a tile, {tile, 0, 0, 0} and its pixels are the step's TileChange.
enum class ChangeTarget : int8_t { cell, colour, item, tile };

struct CellChange {
    int8_t x = 0, y = 0;
    Cell before{}, after{};
    ChangeTarget target = ChangeTarget::cell;
};

struct TileChange {
    TilePixels before{}, after{};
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
    // A palette entry's or an item's change, a step of its own.
    void recordValue(ChangeTarget target, const Cell& before, const Cell& after);
    // Tile n's pixels changed; again in the same step, its first `before` stays.
    // Another tile in the open step starts a new step.
    void recordTile(int n, const TilePixels& before, const TilePixels& after);
    // Ends the open step; the next record starts another.
    void closeStep();
    // Nothing to undo or redo (the world was read again).
    void clear() {
        closeStep();
        count_ = current_ = 0;
    }

    bool canUndo() const { return current_ > 0; }
    bool canRedo() const { return current_ < count_; }

    // The changes of the step to undo (newest first) or redo (oldest first),
    // handed to `apply` as (change, value to set, a tile's pixels to set or
    // null); the step moves across.
    template <class Apply>
    void undo(Apply apply) {
        closeStep();
        if (!canUndo()) return;
        const size_t n = --current_;
        const Step& step = stepAt(n);
        for (size_t i = step.length; i-- > 0;) {
            const CellChange& c = changeAt(step.start + i);
            apply(c, c.before, c.target == ChangeTarget::tile ? tileAt(n).before.data() : nullptr);
        }
    }
    template <class Apply>
    void redo(Apply apply) {
        closeStep();
        if (!canRedo()) return;
        const size_t n = current_++;
        const Step& step = stepAt(n);
        for (size_t i = 0; i < step.length; ++i) {
            const CellChange& c = changeAt(step.start + i);
            apply(c, c.after, c.target == ChangeTarget::tile ? tileAt(n).after.data() : nullptr);
        }
    }

    size_t undoSteps() const { return current_; }

private:
    struct Step {
        size_t start = 0;  // absolute change number (the ring index is start % changeCapacity)
        size_t length = 0;
        int tile = -1;  // the tile whose pixels the step changed, or -1
    };

    Step& stepAt(size_t n) { return steps_[(oldest_ + n) % stepCapacity]; }
    CellChange& changeAt(size_t n) { return changes_[n % changeCapacity]; }
    TileChange& tileAt(size_t n) { return tiles_[(oldest_ + n) % stepCapacity]; }
    void append(const CellChange& c);
    void openStep();
    void dropOldestStep();

    std::unique_ptr<CellChange[]> changes_;
    std::unique_ptr<TileChange[]> tiles_;  // one for each step of the ring
    std::array<Step, stepCapacity> steps_{};
    size_t oldest_ = 0;   // ring index of the oldest step kept
    size_t count_ = 0;    // steps kept, undoable and redoable
    size_t current_ = 0;  // steps that can be undone
    bool open_ = false;
    // Within the open step: the change of each map cell (the ring's too), or -1.
    std::array<int32_t, fief::planeWords> changeOfCell_;
};

}  // namespace mason
