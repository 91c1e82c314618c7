// Reading the text files of a world source: lines cut into tokens, "#"
// comments, quoted texts with escapes, numbers, and errors that name the file
// and the line.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fief_source {

// A source that cannot be built; what() reads "FILE:LINE: what is wrong", or
// "FILE: what is wrong" for line 0 (the file as a whole).
struct SourceError : std::runtime_error {
    SourceError(const std::string& file, int line, const std::string& what)
        : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + what) {}
};

struct Token {
    std::string text;  // a quoted token holds its bytes with the escapes resolved
    bool quoted = false;
};

struct SourceLine {
    int number = 0;        // counted from 1
    std::string_view raw;  // the line as written, without its line end
};

// The lines of a file, every one kept, so that grids can be read by line.
std::vector<SourceLine> splitLines(std::string_view text);

// The tokens of a line, without its comment. Throws SourceError for an
// unterminated quote or a bad escape.
std::vector<Token> tokenize(const SourceLine& line, const std::string& file);

// Bytes of a text written in quotes: printable ASCII except the quote and the
// backslash as they are, those two and every other byte escaped.
std::string quoteText(std::string_view bytes);

// A decimal integer (optionally signed) within [low, high], or nothing.
std::optional<long> parseInteger(std::string_view text, long low, long high);

// Two hexadecimal digits, or nothing.
std::optional<uint8_t> parseHexByte(std::string_view text);
std::string hexByte(uint8_t b);

}  // namespace fief_source
