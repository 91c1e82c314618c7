// Steps and their changes live in two rings: when either is full the oldest
// step goes, so the newest 256 steps always stay, however large each is.
#include "mason/undo_store.h"

namespace mason {

UndoStore::UndoStore()
    : changes_(std::make_unique<CellChange[]>(changeCapacity)), tiles_(std::make_unique<TileChange[]>(stepCapacity)) {
    changeOfCell_.fill(-1);
}

void UndoStore::dropOldestStep() {
    oldest_ = (oldest_ + 1) % stepCapacity;
    --count_;
    --current_;
}

void UndoStore::openStep() {
    count_ = current_;  // what could be redone is gone once something new is done
    if (count_ == stepCapacity) dropOldestStep();
    const size_t start = count_ == 0 ? 0 : stepAt(count_ - 1).start + stepAt(count_ - 1).length;
    stepAt(count_) = {start, 0, -1};
    ++count_;
    ++current_;
    open_ = true;
}

void UndoStore::record(int x, int y, const Cell& before, const Cell& after) {
    if (!open_) openStep();
    Step& step = stepAt(current_ - 1);
    int32_t& known = changeOfCell_[size_t(fief::mapIndex(0, x, y))];
    if (known >= 0) {
        changeAt(step.start + size_t(known)).after = after;
        return;
    }
    known = int32_t(step.length);
    append({int8_t(x), int8_t(y), before, after, ChangeTarget::cell});
}

void UndoStore::append(const CellChange& c) {
    Step& step = stepAt(current_ - 1);
    // The open step is never the one dropped: it holds at most a playfield.
    while (count_ > 1 && step.start + step.length - stepAt(0).start >= changeCapacity) dropOldestStep();
    changeAt(step.start + step.length++) = c;
}

void UndoStore::recordValue(ChangeTarget target, const Cell& before, const Cell& after) {
    closeStep();
    openStep();
    append({0, 0, before, after, target});
    closeStep();
}

void UndoStore::recordTile(int n, const TilePixels& before, const TilePixels& after) {
    if (open_ && stepAt(current_ - 1).tile != n && stepAt(current_ - 1).tile >= 0) closeStep();
    if (!open_) openStep();
    Step& step = stepAt(current_ - 1);
    TileChange& t = tileAt(current_ - 1);
    if (step.tile < 0) {
        step.tile = n;
        t.before = before;
        append({0, 0, Cell{int16_t(n), 0, 0, 0}, Cell{int16_t(n), 0, 0, 0}, ChangeTarget::tile});
    }
    t.after = after;
}

void UndoStore::closeStep() {
    if (!open_) return;
    open_ = false;
    const Step& step = stepAt(current_ - 1);
    for (size_t i = 0; i < step.length; ++i) {
        const CellChange& c = changeAt(step.start + i);
        if (c.target == ChangeTarget::cell) changeOfCell_[size_t(fief::mapIndex(0, c.x, c.y))] = -1;
    }
}

}  // namespace mason
