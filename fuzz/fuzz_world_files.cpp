// fief on a world of any five files: loading, registration, start-up, then
// frames with keys from the input (the player's steps and shots, the pause
// screen and its selection, the dialogue box's keys) until the key requests
// run out. Input: WORLD.PAL, WORLD.TIL, WORLD.INV, WORLD.SCR, WORLD.000 and
// the keys, cut by the separator line. Any world either plays or ends through
// the error report; a failure without a message of its own is a fault.
#include <array>
#include <cstdio>
#include <cstdlib>

#include "fief/fief.h"
#include "fuzz_parts.h"
#include "platform/keys.h"
#include "platform/run_program.h"

namespace {

namespace keys = platform::keys;

constexpr std::array<const char*, 5> worldFiles{"WORLD.PAL", "WORLD.TIL", "WORLD.INV", "WORLD.SCR", "WORLD.000"};

// A few hundred frames, and the modal screens' key waits within them.
constexpr int keyRequests = 400;

// WORLD.SCR is read one byte record at a time, 256 length fields of up to
// 32 767 records each, behind the end of the file too. Inputs that would
// read more records than this are skipped, to keep each input quick; loading
// long script files is the script reading target's business.
constexpr long maxScriptRecords = 1 << 16;

long scriptRecords(std::string_view file) {
    long records = 0;
    size_t at = 0;
    auto byteAt = [&](size_t i) { return i < file.size() ? uint8_t(file[i]) : 0; };
    for (int script = 0; script < 256; ++script) {
        const int16_t length = int16_t(byteAt(at) | byteAt(at + 1) << 8);
        at += 2 + size_t(std::max<int16_t>(length, 0));
        records += 2 + std::max<int16_t>(length, 0);
    }
    return records;
}

const std::array<platform::KeyString, 24> keyTable{
    "",  // a frame without a key
    keys::extendedKey(keys::cursorUp),
    keys::extendedKey(keys::cursorDown),
    keys::extendedKey(keys::cursorLeft),
    keys::extendedKey(keys::cursorRight),
    keys::extendedKey(keys::cursorUp),
    keys::extendedKey(keys::cursorDown),
    keys::extendedKey(keys::cursorLeft),
    keys::extendedKey(keys::cursorRight),
    keys::extendedKey(keys::home),
    keys::extendedKey(keys::pageUp),
    keys::extendedKey(keys::end),
    keys::extendedKey(keys::pageDown),
    "8",
    "2",
    "4",
    "6",  // fire
    "p",
    "P",  // pause, and back
    keys::characterKey(keys::enter),
    "1",
    "2",
    "9",  // dialogue choices
    keys::characterKey(keys::escape),
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::enterWorkingDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string_view> parts = fuzzing::splitParts(data, size, worldFiles.size() + 1);
    if (parts.size() > 3 && scriptRecords(parts[3]) > maxScriptRecords) return 0;
    fuzzing::writeParts(worldFiles, parts);
    fuzzing::KeyFeedHost host(parts.size() > worldFiles.size() ? parts.back() : "", keyTable, keyRequests);
    platform::Machine m{host, fief::moduleName};
    const platform::RunOutcome outcome = platform::runProgram(m, fief::runFief);
    if (outcome.message == platform::msg::unprintableError) {
        std::fprintf(stderr, "fief failed without a message of its own\n");
        std::abort();
    }
    return 0;
}
