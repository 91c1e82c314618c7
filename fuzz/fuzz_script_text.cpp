// mason's help for script authors on a scripts text of any bytes: the names
// gathered, every line painted, the assembler and check run, the sections
// found. Each byte of a line gets one paint; a text in which check finds no
// error has no byte painted as one the assembler refuses (the colours judge
// words as the assembler does); every line is marked or not; a section's
// header line belongs to its script.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "fief/source/source_text.h"
#include "mason/mason_state.h"
#include "mason/script/script_check.h"
#include "mason/script/script_syntax.h"

namespace {

[[noreturn]] void fault(const char* what, int line) {
    std::fprintf(stderr, "script text: %s (line %d)\n", what, line + 1);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto state = std::make_unique<mason::MasonState>();
    static const auto names = std::make_unique<mason::ScriptNames>();
    static const auto check = std::make_unique<mason::ScriptCheck>();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    names->gather(text);
    mason::checkScriptText(text, *state, 0, *check);
    if (check->refused.size() != size_t(std::count(text.begin(), text.end(), '\n')) + 1)
        fault("the lines marked are not the text's lines", 0);
    if (check->firstErrorLine >= int(check->refused.size())) fault("the first error lies past the text", 0);
    if ((check->firstErrorLine < 0) != (check->errorCount == 0)) fault("an error without its line", 0);
    std::vector<mason::Paint> paint;
    for (const fief_source::SourceLine& line : fief_source::Lines(text)) {
        const int n = line.number - 1;
        paint.assign(line.raw.size() + 1, mason::Paint(0xEE));  // one past the line: never painted
        mason::paintLine(line.raw, *names, paint.data());
        if (paint.back() != mason::Paint(0xEE)) fault("painted past the line's end", n);
        paint.pop_back();
        for (mason::Paint p : paint)
            if (p > mason::Paint::bad) fault("a byte left unpainted", n);
        if (check->errorCount == 0 && std::count(paint.begin(), paint.end(), mason::Paint::bad))
            fault("a byte painted as refused in a text without errors", n);
        if (check->refused[size_t(n)] && check->firstErrorLine > n) fault("a refused line before the first error", n);
        const int script = mason::scriptOfLine(text, n);
        if (script >= 0 && mason::scriptHeaderLine(text, script) > n) fault("a section above its own header", n);
    }
    return 0;
}
