// Text values: the byte-string operations with their edge rules, and the
// conversions between texts and numbers.
#include "platform/text_value.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/error.h"

namespace platform {

namespace {

uint8_t byteAt(const Text& s, size_t i) { return static_cast<uint8_t>(s[i]); }

bool isDigit(const Text& s, size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; }

// Moves i past a run of decimal digits, copying them to out.
void copyDigits(const Text& s, size_t& i, std::string& out) {
    while (isDigit(s, i)) out += s[i++];
}

}  // namespace

int textLength(const Text& s) { return static_cast<int>(s.size()); }

int charCode(const Text& s) {
    if (s.empty()) fail(msg::illegalFunctionCall);
    return byteAt(s, 0);
}

Text charText(int code) {
    if (code < 0 || code > 255) fail(msg::illegalFunctionCall);
    return Text(1, static_cast<char>(code));
}

Text joinText(const Text& a, const Text& b) {
    if (a.size() + b.size() > size_t(maxTextLength)) fail(msg::illegalFunctionCall);
    return a + b;
}

Text midText(const Text& s, int start, int count) {
    if (start < 1 || count < 0) fail(msg::illegalFunctionCall);
    const size_t first = size_t(start) - 1;
    if (first >= s.size()) return {};
    return s.substr(first, size_t(count));
}

Text leftText(const Text& s, int n) {
    if (n < 0) fail(msg::illegalFunctionCall);
    return s.substr(0, size_t(n));
}

Text rightText(const Text& s, int n) {
    if (n < 0) fail(msg::illegalFunctionCall);
    const size_t kept = std::min(s.size(), size_t(n));
    return s.substr(s.size() - kept);
}

int compareText(const Text& a, const Text& b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        if (byteAt(a, i) != byteAt(b, i)) return byteAt(a, i) < byteAt(b, i) ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

void overwriteText(Text& target, int start, int count, const Text& replacement) {
    if (start < 1 || size_t(start) > target.size() || count < 0) fail(msg::illegalFunctionCall);
    const size_t first = size_t(start) - 1;
    const size_t n = std::min({size_t(count), replacement.size(), target.size() - first});
    std::copy_n(replacement.begin(), n, target.begin() + first);
}

double textValue(const Text& s) {
    // The longest prefix of the form  [blanks] [sign] digits [. digits] [E [sign] digits]
    // is copied in a form strtod reads the same way on every system; the
    // rest of the text is ignored.
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    std::string number;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) number += s[i++];
    std::string digits;
    copyDigits(s, i, digits);
    if (i < s.size() && s[i] == '.') {
        digits += s[i++];
        copyDigits(s, i, digits);
    }
    if (digits.find_first_of("0123456789") == std::string::npos) return 0;
    number += digits;
    // An exponent counts only when digits follow the letter (and its sign).
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent += s[j++];
        if (isDigit(s, j)) {
            copyDigits(s, j, exponent);
            number += exponent;
        }
    }
    return std::strtod(number.c_str(), nullptr);
}

Text numberText(int16_t value) {
    const std::string digits = std::to_string(value < 0 ? -int(value) : int(value));
    return (value < 0 ? "-" : " ") + digits;
}

int16_t roundToInteger(double value) {
    if (std::isnan(value)) fail(msg::overflow);
    double rounded = std::floor(value);
    const double fraction = value - rounded;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0)) rounded += 1;
    if (rounded < -32768 || rounded > 32767) fail(msg::overflow);
    return static_cast<int16_t>(rounded);
}

}  // namespace platform
