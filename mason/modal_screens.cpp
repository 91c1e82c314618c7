// Pages of text over the whole screen, in the 8 × 8 text of the machine.
#include "mason/modal_screens.h"

#include "fief/palette.h"
#include "mason/key_commands.h"
#include "mason/map_view.h"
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
constexpr char helpTitle[] = "mason, the world editor: its keys";
constexpr char leaveQuestion[] = "Unsaved: Y save+leave, N leave, Esc stay";

void printRow(platform::Machine& m, int row, std::string text) {
    text.resize(width, ' ');
    m.locateText(row, 1);
    m.printText(text, false);
}

void showPages(platform::Machine& m, MasonState& s, std::string_view title, const std::vector<std::string>& rows) {
    m.setTextColour(s.mapShown ? s.brightColour : defaultTextColour);
    for (size_t first = 0; first == 0 || first < rows.size(); first += pageRows) {
        printRow(m, 1, platform::screenText(title));
        for (int r = 0; r < pageRows; ++r)
            printRow(m, r + 2, first + r < rows.size() ? rows[first + r] : std::string());
        const bool last = first + pageRows >= rows.size();
        printRow(m, platform::textRows, last ? closeHint : moreHint);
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

void showHelp(platform::Machine& m, MasonState& s) {
    std::vector<std::string> rows;
    for (const KeyHelp& k : keyHelp) {
        std::string row = std::string(k.keys);
        row.resize(helpKeyWidth, ' ');
        for (std::string& part : wrapText(platform::screenText(row.append(k.what)), width, helpKeyWidth))
            rows.push_back(std::move(part));
    }
    showPages(m, s, helpTitle, rows);
    redrawAll(m, s);
}

bool askToLeave(platform::Machine& m, MasonState& s) {
    s.message.assign(leaveQuestion);
    redrawChanged(m, s);
    for (;;) {
        const platform::KeyString key = waitKey(m, s);
        if (key == "y" || key == "Y") {
            const Saving saving = saveWorld(s);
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
