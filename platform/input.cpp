// Function-key texts, the blocking read of typed characters, the clock and the
// 24-bit random generator.
#include <bit>
#include <cmath>

#include "platform/machine.h"

namespace platform {

namespace {
constexpr size_t functionKeyTextLength = 15;
constexpr uint32_t randomMultiplier = 16598013;
constexpr uint32_t randomIncrement = 12820163;
constexpr uint32_t randomModulus = 1u << 24;
constexpr int64_t hundredthsPerDay = 24 * 60 * 60 * 100;
}  // namespace

void Machine::setFunctionKey(int n, const Text& text) {
    if (n < 1 || n > int(keyboard.functionKeys.size())) fail(msg::illegalFunctionCall);
    keyboard.functionKeys[n - 1] = text.substr(0, functionKeyTextLength);
}

// Only keys that deliver one character count: the editor reads digits this
// way, so a cursor or other two-byte key is passed over. A function key with a
// text arrives as the characters of its text and counts as those.
Text Machine::readKeys(int n) {
    if (n < 0) fail(msg::illegalFunctionCall);
    Text typed;
    while (typed.size() < size_t(n)) {
        waitForKey();
        const KeyString key = pollKey();
        if (key.size() == 1) typed += key;
    }
    return typed;
}

float Machine::clockSeconds() {
    // The clock counts whole hundredths; rounding absorbs the binary error of
    // the host's reading (45296.37 may arrive as 45296.369999…).
    const int64_t hundredths = std::llround(host.timeOfDay() * 100) % hundredthsPerDay;
    return float(hundredths) / 100.0f;
}

void Machine::seedRandom(double x) {
    // Bytes 4, 5 and 6, 7 of the little-endian representation are bits 32..47
    // and 48..63 of the 64-bit pattern, whatever the byte order of this machine.
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    const uint32_t w1 = uint32_t(bits >> 32) & 0xFFFF;
    const uint32_t w2 = uint32_t(bits >> 48) & 0xFFFF;
    randomState = ((w1 ^ w2) << 8) | (randomState & 0xFF);
}

float Machine::randomUnit() {
    randomState = uint32_t((uint64_t(randomState) * randomMultiplier + randomIncrement) % randomModulus);
    return float(randomState) / float(randomModulus);
}

}  // namespace platform
