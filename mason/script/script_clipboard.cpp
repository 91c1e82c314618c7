/*
 * Turns the script text's single bytes into UTF-8 and back by way of code page 437, tabs passing
 * unchanged both ways; the way back stops at the first character it must refuse.
 */
#include "mason/script/script_clipboard.h"

#include <cstdio>

#include "platform/cp437.h"

namespace mason {

void clipboardOf(std::string_view text, std::string& out) {
    out.clear();
    for (const char b : text) {
        // Where char is signed, byte 0x82 would be -126 and index before the table.
        const uint8_t code = uint8_t(b);
        if (code == '\t' || code == '\r' || code == '\n' || code == 0)
            out += code == 0 ? ' ' : b;
        else
            platform::appendUtf8(out, platform::cp437ToUnicode[code]);
    }
}

bool textOfClipboard(std::string_view utf8, std::string_view lineEnd, std::string& out, std::string& why) {
    out.clear();
    why.clear();
    for (size_t i = 0; i < utf8.size();) {
        const size_t at = i;
        const char32_t c = platform::nextCodePoint(utf8, i);
        if (c == '\r' || c == '\n') {
            // i already stands past c, so "\r\n" counts once: "a\r\n\rb" gets two line ends, not
            // three.
            if (c == '\r' && i < utf8.size() && utf8[i] == '\n') ++i;
            out += lineEnd;
            continue;
        }
        if (c == '\t') {
            out += '\t';
            continue;
        }
        const int code = platform::unicodeToCp437(c);
        // U+FFFD from bytes that are not its own three: no UTF-8 there.
        if (c == 0xFFFD && utf8.substr(at, i - at) != "\xEF\xBF\xBD") {
            why = "its text is not UTF-8";
        } else if (code < ' ' || code == 127) {  // none in the PC's set, or a control code as a byte
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", unsigned(c));
            why = std::string("it holds ") + name + ", which scripts.txt cannot hold";
        }
        // A filled why is itself the sign of refusal, so it has to start empty; clearing out
        // leaves no half-converted text behind.
        if (!why.empty()) {
            out.clear();
            return false;
        }
        out += char(code);
    }
    return true;
}

}  // namespace mason
