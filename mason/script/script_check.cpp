// The world source library's assembler and check, run as fief-world check
// runs them, on the editor's world with the text in place of scripts.txt.
#include "mason/script/script_check.h"

#include <algorithm>
#include <cstdlib>

#include "fief/source/script_source.h"
#include "fief/source/source_text.h"
#include "fief/source/world_check.h"

namespace mason {

namespace {

using fief_source::Finding;

constexpr size_t reservedLines = 16384;
constexpr size_t reservedMessage = 256;

// The number N of a `script N` header line; -1 for a header naming no script,
// -2 for any other line.
int headerOf(std::string_view raw) {
    static const std::string noFile;
    fief_source::Tokenizer tokens({0, raw}, noFile);
    const std::optional<fief_source::TokenSpan> first = tokens.nextSpan();
    if (!first || first->quoted || raw.substr(first->start, first->end - first->start) != fief_source::scriptWord)
        return -2;
    const std::optional<fief_source::TokenSpan> number = tokens.nextSpan();
    if (!number || number->quoted || tokens.nextSpan()) return -1;
    const std::optional<long> n =
        fief_source::parseInteger(raw.substr(number->start, number->end - number->start), 0, fief::scriptCount - 1);
    return n ? int(*n) : -1;
}

// The 0-based lines [first, end) of script n's section; first is -1 when it has none.
struct Section {
    int first = -1, end = -1;
};
Section sectionOf(std::string_view text, int n) {
    Section found;
    for (const fief_source::SourceLine& line : fief_source::Lines(text)) {
        const int header = headerOf(line.raw);
        if (header == -2) continue;
        if (found.first >= 0) {
            found.end = line.number - 1;
            return found;
        }
        if (header == n) found.first = line.number - 1;
    }
    if (found.first >= 0) found.end = int(text.size()) + 1;  // to the text's end
    return found;
}

// The 0-based line of a finding placed in scripts.txt, -1 for one placed in
// the file as a whole, -2 for one placed elsewhere.
int lineOf(const Finding& f) {
    const std::string_view place = f.place;
    const std::string_view file = fief_source::scriptSourceName;
    if (place.substr(0, file.size()) != file) return -2;
    if (place.size() == file.size()) return -1;
    if (place[file.size()] != ':') return -2;
    return std::atoi(place.data() + file.size() + 1) - 1;
}

void describe(const Finding& f, std::string& out) {
    out.clear();
    if (!f.subject.empty()) out.append(f.subject).append(": ");
    out.append(f.message);
}

// Everything of the world but its scripts, which the text gives.
void copyAllButScripts(const fief_source::WorldModel& from, fief_source::WorldModel& to) {
    to.palette = from.palette;
    to.tileHeader = from.tileHeader;
    to.tilePixels = from.tilePixels;
    to.items = from.items;
    to.map = from.map;
    to.images = from.images;
    to.scriptLength = from.scriptLength;
    to.scriptTrailing = from.scriptTrailing;
    to.scriptFileSize = from.scriptFileSize;
}

}  // namespace

ScriptCheck::ScriptCheck()
    : world(std::make_unique<fief_source::WorldModel>()), where(std::make_unique<fief_source::SourceMap>()) {
    refused.reserve(reservedLines);
    firstError.reserve(reservedMessage);
    firstWarning.reserve(reservedMessage);
}

void checkScriptText(std::string_view text, const MasonState& s, int script, ScriptCheck& out) {
    out.refused.assign(size_t(std::count(text.begin(), text.end(), '\n')) + 1, false);
    out.firstErrorLine = out.firstWarningLine = -1;
    out.errorCount = out.warningCount = 0;
    out.firstError.clear();
    out.firstWarning.clear();
    out.findings.clear();

    fief_source::WorldModel& world = *out.world;
    fief_source::SourceMap& where = *out.where;
    copyAllButScripts(s.world, world);
    for (std::vector<int>& lines : where.scriptLines) lines.clear();
    where.scriptStart.fill(0);
    fief_source::FileErrors errors(fief_source::scriptSourceName, out.findings);
    fief_source::parseScripts(text, world.scripts, &where, errors);
    out.assembles = out.findings.empty();
    if (out.assembles)
        for (Finding& f : fief_source::checkWorld(world, &where))
            if (lineOf(f) >= -1) out.findings.push_back(std::move(f));

    const Section section = out.assembles && script >= 0 ? sectionOf(text, script) : Section{};
    for (const Finding& f : out.findings) {
        const int line = lineOf(f);
        if (f.error) {
            ++out.errorCount;
            if (line >= 0 && line < int(out.refused.size())) out.refused[size_t(line)] = true;
            // the first by its line; one placed in the whole file (the errors given up on) comes last
            const int rank = line >= 0 ? line : int(out.refused.size());
            if (out.firstErrorLine < 0 || rank < out.firstErrorLine) {
                out.firstErrorLine = rank;
                describe(f, out.firstError);
            }
        } else if (line >= section.first && line < section.end && section.first >= 0) {
            if (out.warningCount++ == 0 || line < out.firstWarningLine) {
                out.firstWarningLine = line;
                describe(f, out.firstWarning);
            }
        }
    }
    if (out.firstErrorLine >= int(out.refused.size())) out.firstErrorLine = int(out.refused.size()) - 1;
}

int scriptHeaderLine(std::string_view text, int n) {
    if (n < 0) return -1;
    for (const fief_source::SourceLine& line : fief_source::Lines(text))
        if (headerOf(line.raw) == n) return line.number - 1;
    return -1;
}

int scriptOfLine(std::string_view text, int line) {
    int script = -1;
    for (const fief_source::SourceLine& l : fief_source::Lines(text)) {
        if (l.number - 1 > line) break;
        if (const int header = headerOf(l.raw); header != -2) script = header;
    }
    return script;
}

}  // namespace mason
