// Text values: byte strings of 0..32 767 bytes in the PC character set, the
// operations on them, and the conversions between text and numbers.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

using Text = std::string;  // bytes, any value 0..255

inline constexpr int maxTextLength = 32767;

int textLength(const Text& s);
int charCode(const Text& s);
Text charText(int code);
Text joinText(const Text& a, const Text& b);
Text midText(const Text& s, int start, int count = maxTextLength);
Text leftText(const Text& s, int n);
Text rightText(const Text& s, int n);
int compareText(const Text& a, const Text& b);  // −1 less, 0 equal, 1 greater
void overwriteText(Text& target, int start, int count, const Text& replacement);

// The number written at the start of the text (0 when there is none).
double textValue(const Text& s);
// " 5", "-12"
Text numberText(int16_t value);
// The nearest 16-bit integer, halves to the even neighbour; "Overflow" outside −32768..32767.
int16_t roundToInteger(double value);

}  // namespace platform
