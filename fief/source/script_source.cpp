// The assembly language:
//   define NAME VALUE      a name for a number 0 … 255, usable as any operand
//   script N               the lines up to the next "script" are script N
//   MNEMONIC OPERANDS      an operation; operands are numbers, defined names,
//                          cell kind names, or bump (1) and hit (2), the
//                          engine's signals
//   showText "TEXT"        up to 30 bytes, padded with blanks
//   byte V V …             bytes as they are
#include "fief/source/script_source.h"

#include <map>

#include "fief/source/source_text.h"
#include "fief/world_format.h"

namespace fief_source {

namespace {

constexpr int bumpSignal = 1, hitSignal = 2;  // the player ran into the actor; a projectile hit it
constexpr size_t bytesPerLine = 16;

bool isName(std::string_view s) {
    if (s.empty() || !(std::isalpha(uint8_t(s[0])) || s[0] == '_')) return false;
    for (char c : s)
        if (!(std::isalnum(uint8_t(c)) || c == '_')) return false;
    return true;
}

std::optional<int> opcodeOf(std::string_view mnemonic) {
    for (int c = 0; c < 256; ++c)
        if (!fief::scriptOps[c].name.empty() && fief::scriptOps[c].name == mnemonic) return c;
    return std::nullopt;
}

class Assembler {
public:
    Assembler(std::array<Bytes, fief::scriptCount>& scripts, SourceMap* where) : scripts_(scripts), where_(where) {
        names_["bump"] = bumpSignal;
        names_["hit"] = hitSignal;
        for (const fief::KindName& k : fief::kindNames) names_[std::string(k.name)] = k.kind;
    }

    void line(const SourceLine& line) {
        line_ = line.number;
        const std::vector<Token> tokens = tokenize(line, file_);
        if (tokens.empty()) return;
        if (tokens[0].quoted) fail("a line starts with a mnemonic, \"script\", \"define\" or \"byte\"");
        const std::string& word = tokens[0].text;
        if (word == "define") return define(tokens);
        if (word == "script") return startScript(tokens);
        if (current_ < 0) fail("\"" + word + "\" outside a script (start one with \"script N\")");
        if (word == "byte") {
            if (tokens.size() < 2) fail("byte needs at least one value");
            for (size_t i = 1; i < tokens.size(); ++i) emit(operand(tokens[i]));
            return;
        }
        auto code = opcodeOf(word);
        if (!code) fail("unknown operation \"" + word + "\"");
        const int operands = fief::scriptOps[*code].operands;
        if (*code == fief::showText) return text(tokens);
        if (int(tokens.size()) - 1 != operands)
            fail(word + " takes " + std::to_string(operands) + " operand" + (operands == 1 ? "" : "s") + ", not " +
                 std::to_string(tokens.size() - 1));
        emit(uint8_t(*code));
        for (size_t i = 1; i < tokens.size(); ++i) emit(operand(tokens[i]));
    }

private:
    [[noreturn]] void fail(const std::string& what) const { throw SourceError(file_, line_, what); }

    void define(const std::vector<Token>& t) {
        if (t.size() != 3 || t[1].quoted || !isName(t[1].text)) fail("define NAME VALUE");
        if (names_.count(t[1].text)) fail("\"" + t[1].text + "\" is already a name");
        names_[t[1].text] = operand(t[2]);
    }

    void startScript(const std::vector<Token>& t) {
        if (t.size() != 2) fail("script N, with N 0 … 255");
        auto n = parseInteger(t[1].text, 0, fief::scriptCount - 1);
        if (!n || t[1].quoted) fail("\"" + t[1].text + "\" is not a script number 0 … 255");
        if (seen_[*n]) fail("script " + std::to_string(*n) + " already began on line " + std::to_string(seen_[*n]));
        seen_[*n] = line_;
        current_ = int(*n);
        scripts_[current_].clear();
        if (where_) where_->scriptStart[current_] = line_;
    }

    void text(const std::vector<Token>& t) {
        if (t.size() != 2 || !t[1].quoted) fail("showText takes one quoted text");
        if (t[1].text.size() > size_t(fief::showTextLength))
            fail("the text has " + std::to_string(t[1].text.size()) + " bytes; a dialogue line holds 30");
        emit(fief::showText);
        std::string padded = t[1].text;
        padded.resize(fief::showTextLength, ' ');
        for (char c : padded) emit(uint8_t(c));
    }

    uint8_t operand(const Token& t) const {
        if (t.quoted) fail("a quoted text is not an operand here");
        if (auto n = parseInteger(t.text, 0, 255)) return uint8_t(*n);
        auto found = names_.find(t.text);
        if (found != names_.end()) return found->second;
        if (isName(t.text)) fail("\"" + t.text + "\" is not defined");
        fail("\"" + t.text + "\" is not a number 0 … 255");
    }

    void emit(uint8_t b) {
        Bytes& s = scripts_[current_];
        if (s.size() == size_t(maxScriptLength)) fail("the script is longer than 32767 bytes");
        s.push_back(b);
        if (where_) where_->scriptLines[current_].push_back(line_);
    }

    const std::string file_ = scriptSourceName;
    std::array<Bytes, fief::scriptCount>& scripts_;
    SourceMap* where_;
    std::map<std::string, uint8_t> names_;
    std::array<int, fief::scriptCount> seen_{};
    int current_ = -1;
    int line_ = 0;
};

}  // namespace

void parseScripts(std::string_view text, std::array<Bytes, fief::scriptCount>& scripts, SourceMap* where) {
    for (Bytes& s : scripts) s.clear();
    Assembler assembler(scripts, where);
    for (const SourceLine& line : splitLines(text)) assembler.line(line);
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
                pending += " " + std::to_string(s[pos++]);
                if (++pendingCount == bytesPerLine) flush();
                continue;
            }
            flush();
            out += "    " + std::string(op.name);
            if (s[pos] == fief::showText) {
                std::string_view line(reinterpret_cast<const char*>(&s[pos + 1]), fief::showTextLength);
                while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
                out += " " + quoteText(line);
            } else {
                for (int i = 1; i <= op.operands; ++i) out += " " + std::to_string(s[pos + i]);
            }
            out += "\n";
            pos += 1 + op.operands;
        }
        flush();
    }
    return out;
}

}  // namespace fief_source
