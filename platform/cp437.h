// The PC character set: which Unicode character each of its 256 codes shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Code 0 maps to U+0000 (a blank cell); codes 1..31 and 127 are the PC's
// graphic characters (☺, ♥, →, ⌂, …), as the hardware shows them.
extern const char32_t cp437ToUnicode[256];

// The code whose character is `c`, or -1 when the PC character set has none.
int unicodeToCp437(char32_t c);

// The character of the Basic Multilingual Plane `c` (every one the code page
// shows) appended to `out` in UTF-8.
void appendUtf8(std::string& out, char32_t c);

// Decodes the UTF-8 sequence at s[i] and moves i past it; a malformed or cut
// sequence gives U+FFFD and moves i past its first byte only.
char32_t nextCodePoint(std::string_view s, size_t& i);

// The libraries' messages are UTF-8 ("0 … 255", "224–231", "160 × 160"); the
// PC screen shows bytes of the code page. This is the one conversion between
// them, for every text a program shows that it did not read from a world:
// each character the code page has becomes its byte, the others a plain
// ASCII stand-in ("…" "...", "–" "-", "×" "x"; "?" for one without), a line
// end or tab a blank. The result is never longer than `utf8`, so a buffer
// reserved for the message holds it without allocating.
void appendScreenText(std::string& out, std::string_view utf8);
std::string screenText(std::string_view utf8);

}  // namespace platform
