// Pages of text over the whole screen, in the 8 × 8 text of the machine.
#include "mason/modal_screens.h"

#include "fief/palette.h"
#include "mason/map_view.h"
#include "mason/screen_draw.h"
#include "mason/screen_keys.h"
#include "mason/text_wrap.h"
#include "mason/world_folder.h"
#include "platform/cp437.h"
#include "platform/keys.h"

namespace mason {

namespace {

// Shows pages of text and asks questions, each in a key loop of its own that holds up the frame
// loop until it is answered. All of them wait through waitInput, which keeps the colours cycling
// meanwhile. A question is a struct holding its answer, a table of keys whose functions fill that
// answer in, and a loop that runs until it is there. showHelp and saveAsking cover the map and
// draw it again at the end; showList leaves that to its caller, and askToLeave asks in the status
// bar with the map still in view.
constexpr int width = platform::textColumns;
constexpr int defaultTextColour = 15;             // white in the colour table a new screen mode sets
constexpr int pageRows = platform::textRows - 2;  // a title row above, a hint row below
constexpr char moreHint[] = "any key: the next page, Esc: back";
constexpr char closeHint[] = "any key: back";
constexpr char leaveQuestion[] = "Unsaved: ";  // and the keys
constexpr char changedTitle[] = "Changed on disk by someone else";
constexpr const char* changedChoices[] = {
    "R: read the folder again; the changes made here since the last save are dropped.",
    "O: save what is here over it; the changes made on disk are lost.",
    "Esc: save nothing for now.",
};
constexpr char notSavedChanged[] = "not saved: changed on disk";

void showPages(platform::Machine& m, MasonState& s, std::string_view title, const std::vector<std::string>& rows) {
    // The world's bright colour means nothing until its palette is on the screen; a list of
    // opening errors comes before that.
    m.setTextColour(s.mapShown ? s.brightColour : defaultTextColour);
    // The test for 0 gives an empty list one page too, with its title and hint.
    for (size_t first = 0; first == 0 || first < rows.size(); first += pageRows) {
        printToEdge(m, 1, 1, platform::screenText(title));
        // Rows past the end are printed empty, to overwrite what the page before or the map left
        // there.
        for (int r = 0; r < pageRows; ++r)
            printToEdge(m, r + 2, 1, first + r < rows.size() ? std::string_view(rows[first + r]) : "");
        const bool last = first + pageRows >= rows.size();
        printToEdge(m, platform::textRows, 1, last ? closeHint : moreHint);
        // Any other key goes on to the next page, and on the last page ends the loop.
        if (waitKey(m, s) == platform::keys::characterKey(platform::keys::escape)) return;
    }
}

// A source file changed on disk since this mason read or wrote it.
struct ChangedQuestion {
    platform::Machine& m;
    MasonState& s;
    // Starts as the result of the save that was refused; the chosen command replaces it.
    Saving saving;
    bool answered = false;
};

// Reports the source as not saved, so a reload chosen while leaving keeps the editor open.
void reload(ChangedQuestion& q, const Pressed&) {
    q.saving = {false, reloadWorld(q.s), {}};
    q.answered = true;
}
// Saves a second time, now told to overwrite. Its result stands even if this save fails, and the
// question is not put again.
void overwrite(ChangedQuestion& q, const Pressed&) {
    q.saving = saveWorld(q.s, true);
    q.answered = true;
}
void saveNothing(ChangedQuestion& q, const Pressed&) {
    q.saving = {false, notSavedChanged, {}};
    q.answered = true;
}

constexpr KeyCommand<ChangedQuestion> changedKeys[] = {
    {{letter('r')}, reload, "reload"},
    {{letter('o')}, overwrite, "overwrite"},
    {{character(platform::keys::escape)}, saveNothing, "cancel"},
};

// Escape on the map with unsaved changes.
struct LeaveQuestion {
    platform::Machine& m;
    MasonState& s;
    // Empty means not answered yet; false is an answer too, and ends the loop by staying.
    std::optional<bool> leave = std::nullopt;
};

// saveAsking may put its own question first. The editor is left only if the source was saved:
// Escape there, or a reload, comes back to the map with the message in the status bar.
void saveAndLeave(LeaveQuestion& q, const Pressed&) {
    const Saving saving = saveAsking(q.m, q.s);
    q.s.message.assign(saving.message);
    q.leave = saving.sourceSaved;
}
void leaveUnsaved(LeaveQuestion& q, const Pressed&) { q.leave = true; }
// The message still holds the question, so it is cleared.
void stay(LeaveQuestion& q, const Pressed&) {
    q.s.message.clear();
    q.leave = false;
}

constexpr KeyCommand<LeaveQuestion> leaveKeys[] = {
    {{letter('y')}, saveAndLeave, "save+leave"},
    {{letter('n')}, leaveUnsaved, "leave"},
    {{character(platform::keys::escape)}, stay, "stay"},
};

}  // namespace

// As fief waits for a key with the colours cycling: the colours move on also
// after the poll that brought the key.
Input waitInput(platform::Machine& m, MasonState& s) {
    for (;;) {
        // Takes at most one key and one pointer event at a pass; further ones wait for the next
        // call.
        Input in{m.pollKey(), m.pollPointer()};
        if (s.cycling) fief::cyclePaletteAndWait(m, s.view);
        if (!in.key.empty() || in.pointer) return in;
    }
}

platform::KeyString waitKey(platform::Machine& m, MasonState& s) {
    for (;;)
        if (Input in = waitInput(m, s); !in.key.empty()) return in.key;
}

// Lines are wrapped before they are paged, so a page counts screen rows and a long line may run
// over to the next page. The map is not drawn again here: runMason ends the program or calls
// showMap afterwards.
void showList(platform::Machine& m, MasonState& s, std::string_view title, const std::vector<std::string>& lines) {
    std::vector<std::string> rows;
    for (const std::string& line : lines)
        for (std::string& row : wrapText(platform::screenText(line), width)) rows.push_back(std::move(row));
    showPages(m, s, title, rows);
}

void showHelp(platform::Machine& m, MasonState& s, const ScreenHelp& help) {
    showPages(m, s, std::string("mason, the ").append(help.name).append(": its keys"), helpRows(help));
    redrawAll(m, s);
}

Saving saveAsking(platform::Machine& m, MasonState& s) {
    // The first attempt to save is made here, before anything is asked.
    ChangedQuestion q{m, s, saveWorld(s)};
    // Nothing changed on disk, so there is nothing to ask; the result goes back as it is, whether
    // the save worked or not.
    if (q.saving.changedOnDisk.empty()) return q.saving;
    std::vector<std::string> rows = wrapText(platform::screenText(q.saving.message), width);
    rows.push_back("");
    for (const char* line : changedChoices)
        for (std::string& row : wrapText(platform::screenText(line), width)) rows.push_back(std::move(row));
    m.setTextColour(s.mapShown ? s.brightColour : defaultTextColour);
    printToEdge(m, 1, 1, changedTitle);
    for (int r = 0; r < pageRows; ++r)
        printToEdge(m, r + 2, 1, r < int(rows.size()) ? std::string_view(rows[size_t(r)]) : "");
    platform::Text hint;
    appendHints<ChangedQuestion>(hint, changedKeys);
    printToEdge(m, platform::textRows, 1, hint);
    while (!q.answered) runKeyCommand<ChangedQuestion>(changedKeys, q, waitKey(m, s));
    // The text covered the map, and a reload may have changed the world under it.
    redrawAll(m, s);
    return q.saving;
}

// The message is set after saveAsking has drawn the map again, so it shows when the status bar is
// next drawn.
void saveAndSay(platform::Machine& m, MasonState& s) { s.message.assign(saveAsking(m, s).message); }

bool askToLeave(platform::Machine& m, MasonState& s) {
    s.message.assign(leaveQuestion);
    appendHints<LeaveQuestion>(s.message, leaveKeys);
    // The frame loop stands still during the question, so the status bar has to be drawn here for
    // the question to be seen.
    redrawChanged(m, s);
    LeaveQuestion q{m, s};
    while (!q.leave) runKeyCommand<LeaveQuestion>(leaveKeys, q, waitKey(m, s));
    return *q.leave;
}

}  // namespace mason
