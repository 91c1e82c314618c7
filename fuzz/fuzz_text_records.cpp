// Text record files read the way the editor reads its palette and frame modes:
// three numbers at a time, then one at a time, until the numbers run out.
#include <array>

#include "fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::enterWorkingDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::writeInput("PALETTE.NEW", data, size);
    fuzzing::FuzzMachine fuzz;
    for (size_t perRead : {3, 1}) {
        try {
            fuzz.m.openFile("PALETTE.NEW", 1, -1, 1);
            std::array<int16_t, 3> values{};
            for (;;) fuzz.m.readTextNumbers(1, std::span(values).first(perRead));
        } catch (const platform::MachineError&) {
        }
        fuzz.m.closeAll();
    }
    return 0;
}
