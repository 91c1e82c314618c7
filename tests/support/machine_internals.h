// Test set-up below the machine's operations: its state as writable tables, so
// a test can lay out a picture or a cursor in one step, and the state that has
// no read-only view. Tests only; the hosts use platform/host_access.h.
#pragma once

#include <cstdint>

#include "platform/host_access.h"
#include "platform/machine.h"

namespace platform {

struct MachineInternals {
    static IndexedScreen& screen(Machine& m) { return m.screen; }
    static ColourTable& colours(Machine& m) { return m.colours; }
    static GraphicsState& graphics(Machine& m) { return m.graphics; }
    static TextState& text(Machine& m) { return m.text; }
    static Keyboard& keyboard(Machine& m) { return m.keyboard; }
    static uint32_t randomState(const Machine& m) { return m.randomState; }
    static const FileChannel& file(const Machine& m) { return m.file; }
    static int64_t& frameStartNs(Machine& m) { return m.frameStartNs; }
};

}  // namespace platform
