// One-byte records read the way the tile game reads its script file, then
// records of a length taken from the first byte.
#include "fuzz_input.h"

namespace {
// Reads behind the end all take the same path; a bound keeps each input quick
// although a length field may ask for 32 767 records per script.
constexpr int maxReads = 1 << 14;

void readScripts(platform::Machine& m) {
    platform::Text field;
    m.openFile("WORLD.SCR", 1, 1, 4);
    m.bindRecordField(1, 1, field);
    int reads = 0;
    for (int script = 0; script < 256 && reads < maxReads; ++script) {
        m.readRecord(1);
        const int lo = platform::charCode(field);
        m.readRecord(1);
        const int16_t length = int16_t(lo | platform::charCode(field) << 8);
        platform::Text text;
        for (int i = 0; i < length && reads < maxReads; ++i, ++reads) {
            m.readRecord(1);
            text += field;
        }
    }
    m.closeAll();
}

void readWideRecords(platform::Machine& m, int recordLength) {
    platform::Text field;
    m.openFile("WORLD.SCR", 1, recordLength, 4);
    m.bindRecordField(1, recordLength, field);
    for (int i = 0; i < 64; ++i) m.readRecord(1);
    m.closeAll();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::enterWorkingDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::writeInput("WORLD.SCR", data, size);
    fuzzing::FuzzMachine fuzz;
    readScripts(fuzz.m);
    readWideRecords(fuzz.m, 1 + (size > 0 ? data[0] % 64 : 0));
    return 0;
}
