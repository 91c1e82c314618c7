// What each byte of a scripts.txt line is, for the script editor's colours:
// the words are cut by the world source library's own tokenizer and judged by
// the assembler's own word lists, so the colours never disagree with it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mason {

enum class Paint : uint8_t { plain, mnemonic, number, name, text, label, comment, bad };

// The names a scripts text makes with `define`, gathered from the whole text
// again after each change. The tables are reserved when the editor starts, so
// gathering allocates nothing unless a text outgrows them.
class ScriptNames {
public:
    ScriptNames();
    void gather(std::string_view text);
    bool has(std::string_view name) const;
    int count() const { return int(names_.size()); }

private:
    struct Span {
        uint32_t start, size;
    };
    std::string bytes_;  // the names one after another
    std::vector<Span> names_;
};

// out[i] for every byte i of `line` (one line, no '\n'):
// - `define`, `byte` and the operations' mnemonics: mnemonic
// - `script N` and the operand of `label` and `disabledLabel`: label
// - numbers 0 … 255: number; names made with define, bump, hit and the kind
//   names: name; quoted texts where a text belongs (showText): text
// - from a "#" outside quotes on: comment
// - a word the assembler does not know, an undefined name, a number out of
//   range, a faulty or misplaced quoted text, operands past the count: bad
// - blanks: plain
void paintLine(std::string_view line, const ScriptNames& names, Paint* out);

}  // namespace mason
