// Tokens of the source files: blanks separate them, "#" outside quotes ends
// the line's content, and a quoted text knows the escapes \" \\ and \xNN.
#include "fief/source/source_text.h"

#include <charconv>

namespace fief_source {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::vector<Token> tokenize(const SourceLine& source, const std::string& file) {
    const std::string_view line = source.raw;
    const int number = source.number;
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < line.size()) {
        if (isBlank(line[i])) {
            ++i;
        } else if (line[i] == '#') {
            break;
        } else if (line[i] == '"') {
            Token t{"", true};
            ++i;
            for (;;) {
                if (i >= line.size()) throw SourceError(file, number, "the quoted text has no closing \"");
                const char c = line[i++];
                if (c == '"') break;
                if (c != '\\') {
                    t.text += c;
                    continue;
                }
                if (i >= line.size()) throw SourceError(file, number, "the quoted text has no closing \"");
                const char e = line[i++];
                if (e == '"' || e == '\\') {
                    t.text += e;
                } else if (e == 'x' && i + 1 < line.size() && hexDigit(line[i]) >= 0 && hexDigit(line[i + 1]) >= 0) {
                    t.text += char(hexDigit(line[i]) * 16 + hexDigit(line[i + 1]));
                    i += 2;
                } else {
                    throw SourceError(file, number, "unknown escape in a quoted text (use \\\", \\\\ or \\xNN)");
                }
            }
            tokens.push_back(std::move(t));
        } else {
            const size_t start = i;
            while (i < line.size() && !isBlank(line[i]) && line[i] != '#' && line[i] != '"') ++i;
            tokens.push_back({std::string(line.substr(start, i - start)), false});
        }
    }
    return tokens;
}

std::vector<SourceLine> splitLines(std::string_view text) {
    std::vector<SourceLine> lines;
    size_t start = 0;
    int number = 1;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        lines.push_back({number, raw});
        start = end + 1;
        ++number;
    }
    return lines;
}

std::string quoteText(std::string_view bytes) {
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            out += "\\x" + hexByte(c);
        }
    }
    return out + "\"";
}

std::optional<long> parseInteger(std::string_view text, long low, long high) {
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<uint8_t> parseHexByte(std::string_view text) {
    if (text.size() != 2 || hexDigit(text[0]) < 0 || hexDigit(text[1]) < 0) return std::nullopt;
    return uint8_t(hexDigit(text[0]) * 16 + hexDigit(text[1]));
}

std::string hexByte(uint8_t b) {
    const char digits[] = "0123456789abcdef";
    return {digits[b >> 4], digits[b & 15]};
}

}  // namespace fief_source
