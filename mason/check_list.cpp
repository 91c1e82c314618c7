// The list is the world source library's check, run on the source the editor
// would save, so its places are the lines a save would write.
#include "mason/check_list.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "fief/source/world_check.h"
#include "mason/editing.h"
#include "mason/map_view.h"
#include "mason/modal_screens.h"
#include "mason/screen_draw.h"
#include "mason/screen_keys.h"
#include "mason/script/script_editor.h"
#include "mason/text_wrap.h"
#include "mason/world_folder.h"
#include "platform/cp437.h"
#include "platform/keys.h"

namespace mason {

namespace {

namespace keys = platform::keys;

constexpr int width = platform::textColumns;
constexpr int fullRows = 7;  // check's longest finding, its file and line before it
constexpr int statusRows = 2;
// A title above; the chosen finding in full below, then the status bar's rows
// left blank, so that no text of the bar (or of the map under it) reads on
// from the finding.
constexpr int listRows = platform::textRows - 1 - fullRows - statusRows;
constexpr char title[] = "What check finds (Enter: to its place)";
constexpr char ringTitle[] = "What check finds (Enter: ring made wall)";
constexpr char nothingFound[] = "check finds nothing to report";
constexpr char tooManyActors[] = "more than 19 actors: fief takes 19";
constexpr char portalOff[] = "this portal leads off the playfield";
constexpr char emptyScript[] = "this actor's script is empty";
constexpr char actorUnderStart[] = "an actor at the start is never registered";

struct Listed {
    std::string text;
    int x = -1, y = -1;   // the playfield cell it names, if any
    bool ring = false;    // it names a cell of the ring, which the cursor never reaches
    int scriptLine = -1;  // the line of scripts.txt it is placed at, from 0
};

// The 0-based line of a finding placed at "scripts.txt:LINE", else -1.
int scriptLineOf(const fief_source::Finding& f) {
    const size_t colon = f.place.find(':');
    if (fief_source::fileOf(f) != fief_source::scriptSourceName || colon == std::string::npos) return -1;
    const char* end = f.place.data() + f.place.size();
    int line = 0;
    const auto [at, error] = std::from_chars(f.place.data() + colon + 1, end, line);
    return error == std::errc() && at == end && line > 0 ? line - 1 : -1;
}

// The findings, with check's errors among them counted into s.checkErrors.
std::vector<Listed> findings(MasonState& s) {
    const EditedSource edited = editedSource(s);
    if (!edited.refusal.empty()) return {{platform::screenText(edited.refusal)}};
    std::vector<Listed> out;
    s.checkErrors = 0;
    for (const fief_source::Finding& f : findingsOf(edited.files)) {
        s.checkErrors += f.error;
        Listed l{platform::screenText(fief_source::formatFinding(f))};
        if (f.cell && onPlayfield(f.cell->x, f.cell->y)) {
            l.x = f.cell->x;
            l.y = f.cell->y;
        }
        l.ring = f.cell && !onPlayfield(f.cell->x, f.cell->y);
        l.scriptLine = scriptLineOf(f);
        out.push_back(std::move(l));
    }
    return out;
}

// A finding's row in the list: as much of it as fits, to a word's end.
void printListed(platform::Machine& m, int row, bool chosen, std::string_view text) {
    std::vector<std::string_view> rows;
    const bool more = fitRows(text, width - 1, 1, rows);
    printToEdge(m, row, 1, std::string(chosen ? ">" : " ").append(rows[0]), more ? moreMark : "");
}

void drawFindings(platform::Machine& m, const std::vector<Listed>& list, int chosen) {
    const int first = chosen / listRows * listRows;
    printToEdge(m, 1, 1, list[chosen].ring ? ringTitle : title);
    for (int r = 0; r < listRows; ++r) {
        const int n = first + r;
        if (n < int(list.size()))
            printListed(m, r + 2, n == chosen, list[n].text);
        else
            printToEdge(m, r + 2, 1, "");
    }
    std::vector<std::string_view> full;
    const bool more = fitRows(list[chosen].text, width, fullRows, full);
    for (int r = 0; r < fullRows; ++r)
        printToEdge(m, listRows + 2 + r, 1, r < int(full.size()) ? full[size_t(r)] : "",
                    more && r + 1 == int(full.size()) ? moreMark : "");
    for (int r = platform::textRows - statusRows + 1; r <= platform::textRows; ++r) printToEdge(m, r, 1, "");
}

struct FindingsScreen {
    platform::Machine& m;
    MasonState& s;
    std::vector<Listed> list;
    int chosen = 0;
    bool leaving = false;
    bool windowClosed = false;  // in the script editor
};

void choose(FindingsScreen& sc, const Pressed& k) {
    sc.chosen = std::clamp(sc.chosen + (k.index == 0 ? -1 : 1), 0, int(sc.list.size()) - 1);
}
// A ring cell's finding is mended here, the ring being out of the cursor's
// reach: else a map.txt edited by hand could never be saved as world files
// from mason.
void mendRingCells(FindingsScreen& sc) {
    const int n = mendRing(sc.s);
    findings(sc.s);  // the status bar's count of errors, without the ring's
    sc.s.message = "ring: " + std::to_string(n) + (n == 1 ? " cell" : " cells") + " made wall again (U undoes)";
}

void toPlace(FindingsScreen& sc, const Pressed&) {
    if (const Listed& l = sc.list[size_t(sc.chosen)]; l.x >= 0) {
        sc.s.cursorX = l.x;
        sc.s.cursorY = l.y;
    } else if (l.ring) {
        mendRingCells(sc);
    } else if (l.scriptLine >= 0) {
        sc.windowClosed = editScripts(sc.m, sc.s, l.scriptLine);
    }
    sc.leaving = true;
}
void help(FindingsScreen& sc, const Pressed&) {
    showHelp(sc.m, sc.s, findingsHelp());
    sc.m.setTextColour(sc.s.brightColour);
}
void back(FindingsScreen& sc, const Pressed&) { sc.leaving = true; }

constexpr KeyCommand<FindingsScreen> findingsKeys[] = {
    {{scan(keys::cursorUp), scan(keys::cursorDown)}, choose, "choose a finding; the chosen one shows whole below"},
    {{character(keys::enter)},
     toPlace,
     "back to the map, the cursor on the finding's cell; a scripts.txt line's: the script editor at that line; a "
     "ring cell's (the cursor never gets there): the ring's faulty cells made wall again, one undo step"},
    {{functionKey(1)}, help, "these keys"},
    {{anyKey}, back, "back to the map"},
};

}  // namespace

ScreenHelp findingsHelp() { return screenHelp<FindingsScreen>("findings list", findingsKeys); }

bool showFindings(platform::Machine& m, MasonState& s) {
    FindingsScreen screen{m, s, findings(s)};
    if (screen.list.empty()) {
        s.message.assign(nothingFound);
        return false;
    }
    m.setTextColour(s.brightColour);
    while (!screen.leaving) {
        drawFindings(m, screen.list, screen.chosen);
        runKeyCommand<FindingsScreen>(findingsKeys, screen, waitKey(m, s));
    }
    redrawAll(m, s);
    return screen.windowClosed;
}

// Returns the first note that applies, those on the whole map before those on the cursor's cell,
// and an empty text rather than null when none does.
const char* mapNote(const MasonState& s) {
    if (fief_source::actorCellsBesidesStart(s.world.map) > fief::maxActorCells) return tooManyActors;
    if (fief_source::actorUnderStart(s.world.map)) return actorUnderStart;
    const Cell c = cellAt(s, s.cursorX, s.cursorY);
    if (fief_source::portalLeadsOff(c)) return portalOff;
    if (fief_source::actorScriptEmpty(s.world, c)) return emptyScript;
    return "";
}

}  // namespace mason
