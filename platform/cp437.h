// The PC character set: which Unicode character each of its 256 codes shows.
#pragma once

#include <cstdint>

namespace platform {

// Code 0 maps to U+0000 (a blank cell); codes 1..31 and 127 are the PC's
// graphic characters (☺, ♥, →, ⌂, …), as the hardware shows them.
extern const char32_t cp437ToUnicode[256];

// The code whose character is `c`, or -1 when the PC character set has none.
int unicodeToCp437(char32_t c);

}  // namespace platform
