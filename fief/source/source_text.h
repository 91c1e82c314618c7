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

// A fault of a source file at one line, or of the file as a whole at line 0.
// what() reads "FILE:LINE: what is wrong", or "FILE: what is wrong" for line 0.
struct SourceError : std::runtime_error {
    SourceError(const std::string& file, int line, const std::string& what)
        : std::runtime_error((line > 0 ? std::string(file).append(":").append(std::to_string(line)) : file) + ": " +
                             what),
          file(file),
          line(line),
          message(what) {}
    std::string file;
    int line;
    std::string message;  // the fault without its place
};

struct Token {
    std::string text;  // a quoted token holds its bytes with the escapes resolved
    bool quoted = false;
};

struct SourceLine {
    int number = 0;        // counted from 1
    std::string_view raw;  // the line as written, without its line end
};

// The lines of a text, every one kept (so that grids can be read by line), cut
// one at a time as a loop asks for them.
class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {}
    class iterator {
    public:
        iterator(std::string_view text, size_t start, int number) : text_(text), start_(start), number_(number) {
            cut();
        }
        const SourceLine& operator*() const { return line_; }
        iterator& operator++() {
            start_ = next_;
            ++number_;
            cut();
            return *this;
        }
        bool operator!=(const iterator& other) const { return start_ != other.start_; }

    private:
        void cut();
        std::string_view text_;
        size_t start_, next_ = 0;
        int number_;
        SourceLine line_;
    };
    iterator begin() const { return {text_, 0, 1}; }
    iterator end() const { return {text_, text_.size(), 0}; }

private:
    std::string_view text_;
};

// What spoils a quoted text.
enum class QuoteFault : uint8_t { none, unclosed, badEscape };

// Where a token lies in its line, bytes [start, end), found without copying
// it (an editor colours a line this way as it is typed). A faulty quoted text
// ends where the fault was found: the line's end when it is unclosed.
struct TokenSpan {
    size_t start = 0, end = 0;
    bool quoted = false;
    QuoteFault fault = QuoteFault::none;
};

// The tokens of a line one at a time, without its comment, so that a reader
// can stop inside a long line. next() throws SourceError for an unterminated
// quote or a bad escape.
class Tokenizer {
public:
    Tokenizer(const SourceLine& line, const std::string& file) : line_(line), file_(file) {}
    std::optional<Token> next();
    // The next token's place; never throws, and allocates nothing.
    std::optional<TokenSpan> nextSpan();
    // Where the reading stands: once no token is left, at the comment's "#"
    // or at the line's end.
    size_t position() const { return pos_; }
    // The next tokens, at most `limit` of them.
    std::vector<Token> upTo(size_t limit);
    // The same into `out`, whose room a reader that keeps it reuses line after line.
    void upTo(size_t limit, std::vector<Token>& out);

private:
    SourceLine line_;
    const std::string& file_;
    size_t pos_ = 0;
};

// The first `limit` tokens of a line (a reader that knows how many it takes
// asks for one more, to see that there are too many).
std::vector<Token> tokenize(const SourceLine& line, const std::string& file, size_t limit = 64);

// Input repeated in a message: in quotes, non-printing bytes escaped, and cut
// after 24 bytes, so that a long or hostile token gives a short, safe line.
std::string shown(std::string_view input);

// Bytes of a text written in quotes: printable ASCII except the quote and the
// backslash as they are, those two and every other byte escaped.
std::string quoteText(std::string_view bytes);

// A decimal integer (optionally signed) within [low, high], or nothing.
std::optional<long> parseInteger(std::string_view text, long low, long high);

// Two hexadecimal digits, or nothing.
std::optional<uint8_t> parseHexByte(std::string_view text);
std::string hexByte(uint8_t b);

}  // namespace fief_source
