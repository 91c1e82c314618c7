// The preview runs the box on a copy of fief's tables as a new game has
// them, with the actor that runs the script standing where the map puts it:
// what the box's operations do (cells, counters, signals) happens to the copy.
#include "mason/script/box_preview.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "fief/dialogue_box.h"
#include "fief/playfield.h"
#include "fief/source/script_source.h"
#include "fief/source/source_text.h"
#include "fief/world.h"
#include "mason/script/script_check.h"

namespace mason {

namespace {

constexpr char notABoxLine[] = "preview: a showText or askChoice line opens the box";
constexpr char outsideScript[] = "preview: the line is in no script";
constexpr char notAssembled[] = "preview: the text does not assemble: line ";

// The lines of `text`, 0-based, as the assembler counts them.
std::string_view lineAt(std::string_view text, int line) {
    for (const fief_source::SourceLine& l : fief_source::Lines(text))
        if (l.number - 1 == line) return l.raw;
    return {};
}

// The actor entry that runs `script`: the first the map registers, or one
// more standing on the cursor's cell when no actor runs it yet.
int entryFor(fief::FiefState& box, int script, const MasonState& s) {
    for (int e = 1; e <= box.actorCount; ++e)
        if (uint8_t(box.actorScript[e]) == script) return e;
    const int e = std::min(box.actorCount + 1, fief::lastActorEntry);
    box.actorCount = int16_t(e);
    box.actorX[e] = int16_t(s.cursorX);
    box.actorY[e] = int16_t(s.cursorY);
    box.actorScript[e] = int16_t(script);
    box.actorSignal[e] = 0;
    return e;
}

}  // namespace

bool previewable(std::string_view line) {
    static const std::string noFile;
    fief_source::Tokenizer tokens({0, line}, noFile);
    const std::optional<fief_source::TokenSpan> first = tokens.nextSpan();
    if (!first || first->quoted) return false;
    const std::string_view word = line.substr(first->start, first->end - first->start);
    return word == fief::scriptOps[fief::showText].name || word == fief::scriptOps[fief::askChoice].name;
}

void previewBox(platform::Machine& m, MasonState& s, std::string_view text, int line) {
    if (!previewable(lineAt(text, line))) return void(s.message.assign(notABoxLine));
    const int script = scriptOfLine(text, line);
    if (script < 0) return void(s.message.assign(outsideScript));
    auto scripts = std::make_unique<std::array<fief_source::Bytes, fief::scriptCount>>();
    auto where = std::make_unique<fief_source::SourceMap>();
    std::vector<fief_source::Finding> faults;
    fief_source::FileErrors errors(fief_source::scriptSourceName, faults);
    fief_source::parseScripts(text, *scripts, where.get(), errors);
    // A refused line anywhere changes what the box would run (a missing wait,
    // a name read as 0), and fief never gets such a text: no preview then.
    if (!faults.empty()) {
        const fief_source::Finding& first = faults.front();  // placed "scripts.txt:LINE"
        s.message.assign(notAssembled).append(first.place.substr(first.place.find(':') + 1));
        s.message.append(": ").append(first.message);
        return;
    }
    const std::vector<int>& lines = where->scriptLines[size_t(script)];
    const auto code = std::find(lines.begin(), lines.end(), line + 1);
    if (code == lines.end()) return void(s.message.assign(notABoxLine));  // its bytes are elsewhere

    const auto box = std::make_unique<fief::FiefState>(s.view);
    box->worldMap = s.world.map;
    fief::placePlayerAtStart(*box);
    fief::registerActors(*box);
    for (int n = 0; n < fief::scriptCount; ++n) {
        box->scripts[size_t(n)].assign((*scripts)[size_t(n)].begin(), (*scripts)[size_t(n)].end());
        box->labels[size_t(n)] = {};  // indexed again on first use
    }
    const int a = entryFor(*box, script, s);
    // The box reads on from the position after actorPc, counted from 1: the line's operation.
    box->actorPc[size_t(a)] = int16_t(code - lines.begin());
    fief::drawPlayfield(m, *box);
    fief::previewDialogueBox(m, *box, a);
}

}  // namespace mason
