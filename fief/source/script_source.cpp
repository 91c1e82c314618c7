// The assembly language:
//   define NAME VALUE      a name for a number 0 … 255, usable as any operand
//   script N               the lines up to the next "script" are script N
//   MNEMONIC OPERANDS      an operation; operands are numbers, defined names,
//                          cell kind names, or bump (1) and hit (2), the
//                          engine's signals
//   showText "TEXT"        up to 30 bytes, padded with blanks
//   byte V V …             bytes as they are
#include "fief/source/script_source.h"

#include <algorithm>
#include <map>
#include <set>

#include "fief/source/source_text.h"
#include "fief/world_format.h"

namespace fief_source {

namespace {

constexpr int bumpSignal = 1, hitSignal = 2;  // the player ran into the actor; a projectile hit it
constexpr size_t bytesPerLine = 16;
// The most operands an operation takes, showText's text aside (setCell, replaceCells).
constexpr size_t maxOperands = [] {
    size_t most = 0;
    for (int c = 0; c < 256; ++c)
        if (c != fief::showText) most = std::max(most, size_t(fief::scriptOps[c].operands));
    return most;
}();

class Assembler {
public:
    Assembler(std::array<Bytes, fief::scriptCount>& scripts, SourceMap* where, const std::string& file)
        : file_(file), scripts_(scripts), where_(where) {}

    void line(const SourceLine& line) {
        line_ = line.number;
        Tokenizer tokens(line, file_);
        const std::optional<Token> first = tokens.next();
        if (!first) return;
        if (first->quoted) fail("a line starts with a mnemonic, \"script\", \"define\" or \"byte\"");
        const std::string& word = first->text;
        if (word == defineWord) return define(words(tokens, 3));
        if (word == scriptWord) return startScript(words(tokens, 2));
        if (current_ == skipping) return;
        if (current_ == outside) {
            current_ = skipping;  // the lines up to the next "script" would all say so
            fail(shown(word) + " outside a script (start one with \"script N\")");
        }
        if (word == byteWord) return bytes(tokens);
        auto code = operationCode(word);
        if (!code) fail("unknown operation " + shown(word));
        const int operands = fief::scriptOps[*code].operands;
        if (*code == fief::showText) return text(words(tokens, 2));
        const std::vector<Token>& t = words(tokens, size_t(operands) + 1);
        if (int(t.size()) != operands) {
            size_t given = t.size();
            while (tokens.next()) ++given;  // counted, not kept
            fail(word + " takes " + std::to_string(operands) + " operand" + (operands == 1 ? "" : "s") + ", not " +
                 std::to_string(given));
        }
        // Every operand read before the first byte is emitted: a bad one leaves no part of the operation.
        std::array<uint8_t, 1 + maxOperands> operation{uint8_t(*code)};
        for (size_t i = 0; i < t.size(); ++i) operation[1 + i] = operand(t[i]);
        for (size_t i = 0; i <= t.size(); ++i) emit(operation[i]);
    }

private:
    static constexpr int outside = -1, skipping = -2;  // before the first script; after a script's fault

    [[noreturn]] void fail(const std::string& what) const { throw SourceError(file_, line_, what); }

    // The line's next tokens, at most `limit`, in a table the assembler keeps
    // from line to line.
    const std::vector<Token>& words(Tokenizer& tokens, size_t limit) {
        tokens.upTo(limit, words_);
        return words_;
    }

    void define(const std::vector<Token>& t) {
        if (t.size() != 2 || t[0].quoted || !isScriptName(t[0].text)) {
            if (!t.empty() && !t[0].quoted && isScriptName(t[0].text)) broken_.insert(t[0].text);
            fail("define NAME VALUE");
        }
        if (names_.count(t[0].text) || builtInName(t[0].text)) fail(shown(t[0].text) + " is already a name");
        // A value that does not read leaves the name broken, its fault reported
        // here only. A name is not its own value: "define x x" is undefined.
        try {
            const uint8_t value = operand(t[1]);
            names_[t[0].text] = value;
        } catch (const SourceError&) {
            broken_.insert(t[0].text);
            throw;
        }
    }

    void startScript(const std::vector<Token>& t) {
        current_ = skipping;  // until the header reads
        if (t.size() != 1) fail("script N, with N 0 … 255");
        auto n = parseInteger(t[0].text, 0, fief::scriptCount - 1);
        if (!n || t[0].quoted) fail(shown(t[0].text) + " is not a script number 0 … 255");
        if (seen_[*n]) fail("script " + std::to_string(*n) + " already began on line " + std::to_string(seen_[*n]));
        seen_[*n] = line_;
        current_ = int(*n);
        scripts_[current_].clear();
        if (where_) where_->scriptStart[current_] = line_;
    }

    void bytes(Tokenizer& tokens) {
        int count = 0;
        while (auto t = tokens.next()) {
            emit(operand(*t));
            ++count;
        }
        if (count == 0) fail("byte needs at least one value");
    }

    void text(const std::vector<Token>& t) {
        if (t.size() != 1 || !t[0].quoted) fail("showText takes one quoted text");
        if (t[0].text.size() > size_t(fief::showTextLength))
            fail("the text has " + std::to_string(t[0].text.size()) + " bytes; a dialogue line holds 30");
        emit(fief::showText);
        std::string padded = t[0].text;
        padded.resize(fief::showTextLength, ' ');
        for (char c : padded) emit(uint8_t(c));
    }

    // A name whose define was at fault reads as 0: its fault is reported once, at the define.
    uint8_t operand(const Token& t) const {
        if (t.quoted) fail("a quoted text is not an operand here");
        if (auto n = parseInteger(t.text, 0, 255)) return uint8_t(*n);
        if (auto n = builtInName(t.text)) return uint8_t(*n);
        auto found = names_.find(t.text);
        if (found != names_.end()) return found->second;
        if (broken_.count(t.text)) return 0;
        if (isScriptName(t.text)) fail(shown(t.text) + " is not defined");
        fail(shown(t.text) + " is not a number 0 … 255");
    }

    // The script's bytes stop at the limit, and so does the reading of the script.
    void emit(uint8_t b) {
        Bytes& s = scripts_[current_];
        if (s.size() == size_t(maxScriptLength)) {
            current_ = skipping;
            fail("the script is longer than " + std::to_string(maxScriptLength) + " bytes");
        }
        s.push_back(b);
        if (where_) where_->scriptLines[current_].push_back(line_);
    }

    const std::string& file_;
    std::array<Bytes, fief::scriptCount>& scripts_;
    SourceMap* where_;
    std::map<std::string, uint8_t> names_;
    std::set<std::string> broken_;
    std::vector<Token> words_;
    std::array<int, fief::scriptCount> seen_{};
    int current_ = outside;
    int line_ = 0;
};

}  // namespace

bool isScriptName(std::string_view s) {
    if (s.empty() || !(std::isalpha(uint8_t(s[0])) || s[0] == '_')) return false;
    for (char c : s)
        if (!(std::isalnum(uint8_t(c)) || c == '_')) return false;
    return true;
}

std::optional<int> operationCode(std::string_view mnemonic) {
    for (int c = 0; c < 256; ++c)
        if (!fief::scriptOps[c].name.empty() && fief::scriptOps[c].name == mnemonic) return c;
    return std::nullopt;
}

std::optional<int> builtInName(std::string_view word) {
    if (word == "bump") return bumpSignal;
    if (word == "hit") return hitSignal;
    return fief::kindByName(word);
}

void parseScripts(std::string_view text, std::array<Bytes, fief::scriptCount>& scripts, SourceMap* where,
                  FileErrors& errors) {
    for (Bytes& s : scripts) s.clear();
    Assembler assembler(scripts, where, errors.file());
    for (const SourceLine& line : Lines(text)) {
        if (errors.full()) return;
        errors.line([&] { assembler.line(line); });
    }
}

std::string emitScripts(const std::array<Bytes, fief::scriptCount>& scripts) {
    std::string out = "# The actor scripts: \"script N\", then one operation a line.\n";
    for (int m = 0; m < fief::scriptCount; ++m) {
        const Bytes& s = scripts[m];
        if (s.empty()) continue;
        out += "\nscript " + std::to_string(m) + "\n";
        std::string pending;
        size_t pendingCount = 0;
        auto flush = [&] {
            if (pendingCount) out += "    byte" + pending + "\n";
            pending.clear();
            pendingCount = 0;
        };
        size_t pos = 0;
        while (pos < s.size()) {
            const fief::ScriptOpInfo& op = fief::scriptOps[s[pos]];
            if (op.name.empty() || pos + op.operands >= s.size()) {
                pending.append(" ").append(std::to_string(s[pos++]));
                if (++pendingCount == bytesPerLine) flush();
                continue;
            }
            flush();
            out += "    " + std::string(op.name);
            if (s[pos] == fief::showText) {
                std::string_view line(reinterpret_cast<const char*>(&s[pos + 1]), fief::showTextLength);
                while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
                out.append(" ").append(quoteText(line));
            } else {
                for (int i = 1; i <= op.operands; ++i) out.append(" ").append(std::to_string(s[pos + i]));
            }
            out += "\n";
            pos += 1 + op.operands;
        }
        flush();
    }
    return out;
}

}  // namespace fief_source
