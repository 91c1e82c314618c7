// Tokens of the source files: blanks separate them, "#" outside quotes ends
// the line's content, and a quoted text knows the escapes \" \\ and \xNN.
#include "fief/source/source_text.h"

#include <charconv>

namespace fief_source {

namespace {

// A newline is not listed because Lines cuts at it before a line gets here. A carriage return
// inside a line separates tokens like a space.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Returns -1 for a byte that is no hexadecimal digit, so callers test for >= 0 before they combine
// two digits.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The byte that the quoted text's bytes at `pos` stand for, and how many of
// them it takes; 0 bytes taken for a bad escape or a cut one.
struct QuotedByte {
    // Meaningful only when `taken` is not 0.
    char value;
    size_t taken;
};
QuotedByte quotedByte(std::string_view line, size_t pos) {
    // `pos` must lie inside the line, since this first read is unchecked.
    if (line[pos] != '\\') return {line[pos], 1};
    if (pos + 1 >= line.size()) return {0, 0};
    const char e = line[pos + 1];
    if (e == '"' || e == '\\') return {e, 2};
    // The escape takes four bytes, so pos + 3 must still be in the line: \x41 gives 4 · 16 + 1 =
    // 65 and 4 bytes taken.
    if (e == 'x' && pos + 3 < line.size() && hexDigit(line[pos + 2]) >= 0 && hexDigit(line[pos + 3]) >= 0)
        return {char(hexDigit(line[pos + 2]) * 16 + hexDigit(line[pos + 3])), 4};
    return {0, 0};
}

}  // namespace

// Moves pos_ past the token it returns. At a "#" or the line's end pos_ stays put, so further
// calls return nothing again.
std::optional<TokenSpan> Tokenizer::nextSpan() {
    const std::string_view line = line_.raw;
    while (pos_ < line.size() && isBlank(line[pos_])) ++pos_;
    if (pos_ >= line.size() || line[pos_] == '#') return std::nullopt;
    TokenSpan t{pos_, pos_, line[pos_] == '"'};
    // A bare word also ends at a quote or "#", without a blank between: ab"cd" is two tokens, and
    // 12#x is the token 12 and a comment.
    if (!t.quoted) {
        while (pos_ < line.size() && !isBlank(line[pos_]) && line[pos_] != '#' && line[pos_] != '"') ++pos_;
        t.end = pos_;
        return t;
    }
    ++pos_;
    for (;;) {
        if (pos_ >= line.size()) {
            t.fault = QuoteFault::unclosed;
            break;
        }
        if (line[pos_] == '"') {
            ++pos_;
            break;
        }
        // Stepping over a whole escape keeps the quote in \" from closing the text.
        const size_t taken = quotedByte(line, pos_).taken;
        if (taken == 0) {
            // a backslash at the line's end leaves the text unclosed
            t.fault = pos_ + 1 >= line.size() ? QuoteFault::unclosed : QuoteFault::badEscape;
            // Nothing after a bad escape is read as a token, because the text's true end is
            // unknown.
            pos_ = line.size();
            break;
        }
        pos_ += taken;
    }
    // For a closed text the end lies past the closing quote, which next() relies on when it strips
    // both quotes.
    t.end = pos_;
    return t;
}

std::optional<Token> Tokenizer::next() {
    const std::optional<TokenSpan> span = nextSpan();
    if (!span) return std::nullopt;
    const std::string_view line = line_.raw;
    if (span->fault == QuoteFault::unclosed)
        throw SourceError(file_, line_.number, "the quoted text has no closing \"");
    if (span->fault == QuoteFault::badEscape)
        throw SourceError(file_, line_.number, "unknown escape in a quoted text (use \\\", \\\\ or \\xNN)");
    if (!span->quoted) return Token{std::string(line.substr(span->start, span->end - span->start)), false};
    Token t{"", true};
    // Runs between the two quotes: for "" the span is [0, 2), p starts at 1 and the token stays
    // empty. Faulty spans have thrown above, so `taken` is at least 1 here and the loop advances.
    for (size_t p = span->start + 1; p + 1 < span->end;) {
        const QuotedByte b = quotedByte(line, p);
        t.text += b.value;
        p += b.taken;
    }
    return t;
}

std::vector<Token> Tokenizer::upTo(size_t limit) {
    std::vector<Token> out;
    upTo(limit, out);
    return out;
}

void Tokenizer::upTo(size_t limit, std::vector<Token>& out) {
    out.clear();
    // The limit is tested before a token is read, so a faulty quoted text past the limit raises no
    // error.
    while (out.size() < limit)
        if (auto t = next())
            out.push_back(std::move(*t));
        else
            break;
}

std::vector<Token> tokenize(const SourceLine& line, const std::string& file, size_t limit) {
    return Tokenizer(line, file).upTo(limit);
}

void Lines::iterator::cut() {
    // Puts start_ exactly at the text's size, which is how operator!= recognises end(). A last
    // line without a newline leaves next_ at size + 1, so the clamp is needed. A final newline
    // adds no empty line: "a\nb\n" gives two lines.
    if (start_ >= text_.size()) {
        start_ = next_ = text_.size();
        return;
    }
    size_t end = text_.find('\n', start_);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view raw = text_.substr(start_, end - start_);
    // Drops one carriage return, so files with CRLF line ends read the same as those with LF.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    line_ = {number_, raw};
    next_ = end + 1;
}

std::string shown(std::string_view input) {
    constexpr size_t shownBytes = 24;
    if (input.size() <= shownBytes) return quoteText(input);
    // The cut counts input bytes before escaping, so it cannot split an escape; 24 unprintable
    // bytes still come out as 96 characters.
    std::string out = quoteText(input.substr(0, shownBytes));
    // Goes in just before the closing quote.
    out.insert(out.size() - 1, "…");
    return out;
}

std::string quoteText(std::string_view bytes) {
    std::string out = "\"";
    // Unsigned, so that bytes from 0x80 up fail the printable test by value and reach hexByte as
    // 128 to 255.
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
    // std::from_chars accepts a minus sign but no plus, so the plus is taken off first.
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses a number with a tail, such as 12a, and `error` covers both missing
    // digits and a value too large for a long.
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
