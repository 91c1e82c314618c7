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

constexpr int width = platform::textColumns;
constexpr int defaultTextColour = 15;             // white in the colour table a new screen mode sets
constexpr int pageRows = platform::textRows - 2;  // a title row above, a hint row below
constexpr char moreHint[] = "any key: the next page, Esc: back";
constexpr char closeHint[] = "any key: back";
constexpr char leaveQuestion[] = "Unsaved: Y save+leave, N leave, Esc stay";
constexpr char changedTitle[] = "Changed on disk by someone else";
constexpr const char* changedChoices[] = {
    "R: read the folder again; the changes made here since the last save are dropped.",
    "O: save what is here over it; the changes made on disk are lost.",
    "Esc: save nothing for now.",
};
constexpr char changedHint[] = "R reload, O overwrite, Esc cancel";
constexpr char notSavedChanged[] = "not saved: changed on disk";

void showPages(platform::Machine& m, MasonState& s, std::string_view title, const std::vector<std::string>& rows) {
    m.setTextColour(s.mapShown ? s.brightColour : defaultTextColour);
    for (size_t first = 0; first == 0 || first < rows.size(); first += pageRows) {
        printToEdge(m, 1, 1, platform::screenText(title));
        for (int r = 0; r < pageRows; ++r)
            printToEdge(m, r + 2, 1, first + r < rows.size() ? std::string_view(rows[first + r]) : "");
        const bool last = first + pageRows >= rows.size();
        printToEdge(m, platform::textRows, 1, last ? closeHint : moreHint);
        if (waitKey(m, s) == platform::keys::characterKey(platform::keys::escape)) return;
    }
}

}  // namespace

// As fief waits for a key with the colours cycling: the colours move on also
// after the poll that brought the key.
Input waitInput(platform::Machine& m, MasonState& s) {
    for (;;) {
        Input in{m.pollKey(), m.pollPointer()};
        if (s.cycling) fief::cyclePaletteAndWait(m, s.view);
        if (!in.key.empty() || in.pointer) return in;
    }
}

platform::KeyString waitKey(platform::Machine& m, MasonState& s) {
    for (;;)
        if (Input in = waitInput(m, s); !in.key.empty()) return in.key;
}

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
    Saving saving = saveWorld(s);
    if (saving.changedOnDisk.empty()) return saving;
    std::vector<std::string> rows = wrapText(platform::screenText(saving.message), width);
    rows.push_back("");
    for (const char* line : changedChoices)
        for (std::string& row : wrapText(platform::screenText(line), width)) rows.push_back(std::move(row));
    m.setTextColour(s.mapShown ? s.brightColour : defaultTextColour);
    printToEdge(m, 1, 1, changedTitle);
    for (int r = 0; r < pageRows; ++r)
        printToEdge(m, r + 2, 1, r < int(rows.size()) ? std::string_view(rows[size_t(r)]) : "");
    printToEdge(m, platform::textRows, 1, changedHint);
    for (;;) {
        const platform::KeyString key = waitKey(m, s);
        if (key == "r" || key == "R") {
            saving = {false, reloadWorld(s), {}};
            break;
        }
        if (key == "o" || key == "O") {
            saving = saveWorld(s, true);
            break;
        }
        if (key == platform::keys::characterKey(platform::keys::escape)) {
            saving = {false, notSavedChanged, {}};
            break;
        }
    }
    redrawAll(m, s);
    return saving;
}

void saveAndSay(platform::Machine& m, MasonState& s) { s.message.assign(saveAsking(m, s).message); }

bool askToLeave(platform::Machine& m, MasonState& s) {
    s.message.assign(leaveQuestion);
    redrawChanged(m, s);
    for (;;) {
        const platform::KeyString key = waitKey(m, s);
        if (key == "y" || key == "Y") {
            const Saving saving = saveAsking(m, s);
            s.message.assign(saving.message);
            return saving.sourceSaved;
        }
        if (key == "n" || key == "N") return true;
        if (key == platform::keys::characterKey(platform::keys::escape)) {
            s.message.clear();
            return false;
        }
    }
}

}  // namespace mason
