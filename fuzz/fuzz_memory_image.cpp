// Memory images as the tile game and the editor load them, into tables of
// their sizes: any file either loads or is refused with a message.
#include <vector>

#include "fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::enterWorkingDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::writeInput("WORLD.PAL", data, size);
    fuzzing::FuzzMachine fuzz;
    for (size_t tableSize : {size_t(0), size_t(1536), size_t(31416)}) {
        std::vector<uint8_t> table(tableSize);
        try {
            fuzz.m.loadMemoryImage("WORLD.PAL", table);
        } catch (const platform::MachineError&) {
        }
    }
    return 0;
}
