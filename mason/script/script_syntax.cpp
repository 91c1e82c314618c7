// A line is read as the assembler reads it: its first word says what the
// words after it are.
#include "mason/script/script_syntax.h"

#include <algorithm>

#include "fief/source/script_source.h"
#include "fief/source/source_text.h"
#include "fief/world_format.h"

namespace mason {

namespace {

using fief_source::TokenSpan;

// Together these allow for 1024 names averaging 16 bytes; a longer text still works, as both
// tables can grow.
constexpr size_t reservedNameBytes = 16384;
constexpr size_t reservedNames = 1024;
const std::string noFile;  // the tokenizer names a file only in the errors spans never raise

// Ties a tokenizer to the line it cuts. The spans are offsets, so `l` must be the same bytes that
// `source` holds, or text() would return the wrong words.
struct Words {
    std::string_view line;
    fief_source::Tokenizer tokens;
    Words(std::string_view l, const fief_source::SourceLine& source) : line(l), tokens(source, noFile) {}
    std::string_view text(const TokenSpan& t) const { return line.substr(t.start, t.end - t.start); }
};

bool isNumber(std::string_view word) { return fief_source::parseInteger(word, 0, 255).has_value(); }

// Judges a word standing where a value belongs. A number past 255, such as 300, fails isNumber and
// is then looked up as a name, so it normally ends as bad.
Paint operandPaint(std::string_view word, const TokenSpan& t, const ScriptNames& names) {
    if (t.quoted) return Paint::bad;
    if (isNumber(word)) return Paint::number;
    if (fief_source::builtInName(word) || names.has(word)) return Paint::name;
    return Paint::bad;
}

}  // namespace

ScriptNames::ScriptNames() {
    bytes_.reserve(reservedNameBytes);
    names_.reserve(reservedNames);
}

// Starts afresh on each call, clearing the tables but keeping their room. Only the name is
// checked, so a `define` with a missing or wrong value still counts. A name defined twice is
// stored twice, which has() doesn't notice but count() does.
void ScriptNames::gather(std::string_view text) {
    bytes_.clear();
    names_.clear();
    for (const fief_source::SourceLine& line : fief_source::Lines(text)) {
        Words w(line.raw, line);
        const std::optional<TokenSpan> first = w.tokens.nextSpan();
        if (!first || first->quoted || w.text(*first) != fief_source::defineWord) continue;
        const std::optional<TokenSpan> name = w.tokens.nextSpan();
        if (!name || name->quoted || !fief_source::isScriptName(w.text(*name))) continue;
        const std::string_view word = w.text(*name);
        // The start is taken before the append: after "hp" and "gold" the next name starts at 6.
        // Offsets stay right when bytes_ moves as it grows, which views into it would not.
        names_.push_back({uint32_t(bytes_.size()), uint32_t(word.size())});
        bytes_.append(word);
    }
}

bool ScriptNames::has(std::string_view name) const {
    return std::any_of(names_.begin(), names_.end(), [&](const Span& s) {
        return s.size == name.size() && std::string_view(bytes_).substr(s.start, s.size) == name;
    });
}

// `out` needs room for line.size() entries. All of it is set to plain first, then each word is
// painted over that, and last whatever the tokenizer left unread.
void paintLine(std::string_view line, const ScriptNames& names, Paint* out) {
    std::fill(out, out + line.size(), Paint::plain);
    const fief_source::SourceLine source{0, line};
    Words w(line, source);
    auto paint = [&](const TokenSpan& t, Paint p) { std::fill(out + t.start, out + t.end, p); };
    // What the word at `index` (the first is 0) of the line is, given its first word.
    enum class Kind { define, header, bytes, operation, unknown } kind = Kind::unknown;
    int operands = 0, code = 0;
    int index = 0;
    while (const std::optional<TokenSpan> t = w.tokens.nextSpan()) {
        const std::string_view word = w.text(*t);
        const int i = index++;
        // The index has already moved on, so a faulty word still takes up its place and later
        // operands keep their numbers. A faulty first word leaves the kind unknown.
        if (t->fault != fief_source::QuoteFault::none) {
            paint(*t, Paint::bad);
            continue;
        }
        if (i == 0) {
            if (t->quoted) {
                paint(*t, Paint::bad);
            } else if (word == fief_source::defineWord) {
                kind = Kind::define;
                paint(*t, Paint::mnemonic);
            } else if (word == fief_source::scriptWord) {
                kind = Kind::header;
                paint(*t, Paint::label);
            } else if (word == fief_source::byteWord) {
                kind = Kind::bytes;
                paint(*t, Paint::mnemonic);
            } else if (const std::optional<int> c = fief_source::operationCode(word)) {
                kind = Kind::operation;
                code = *c;
                operands = fief::scriptOps[size_t(code)].operands;
                paint(*t, Paint::mnemonic);
            } else {
                paint(*t, Paint::bad);
            }
            continue;
        }
        switch (kind) {
            case Kind::define:
                // The name is judged by its form alone, so it is painted right even before
                // gather() has seen this line.
                if (i == 1)
                    paint(*t, !t->quoted && fief_source::isScriptName(word) ? Paint::name : Paint::bad);
                else
                    paint(*t, i == 2 ? operandPaint(word, *t, names) : Paint::bad);
                break;
            case Kind::header:
                paint(*t, i == 1 && !t->quoted && fief_source::parseInteger(word, 0, fief::scriptCount - 1)
                              ? Paint::label
                              : Paint::bad);
                break;
            case Kind::bytes: paint(*t, operandPaint(word, *t, names)); break;
            case Kind::operation:
                // Handled ahead of the operand count because its one operand is a quoted text,
                // which operandPaint would refuse.
                if (code == fief::showText) {
                    paint(*t, i == 1 && t->quoted ? Paint::text : Paint::bad);
                } else if (i > operands) {
                    // Word 0 is the mnemonic, so with two operands words 1 and 2 are judged and
                    // word 3 is bad. Missing operands are not marked.
                    paint(*t, Paint::bad);
                } else {
                    const Paint p = operandPaint(word, *t, names);
                    const bool labelled = code == fief::label || code == fief::disabledLabel;
                    // A number or known name becomes a label here, but a bad operand stays bad.
                    paint(*t, labelled && p != Paint::bad ? Paint::label : p);
                }
                break;
            case Kind::unknown: break;  // the first word is marked; the rest would only guess
        }
    }
    // The min keeps the range from running backwards if the position lies past the line's end; at
    // the end the fill does nothing.
    std::fill(out + std::min(w.tokens.position(), line.size()), out + line.size(), Paint::comment);
}

}  // namespace mason
