// The question is drawn in the 8 × 8 text of the machine's own colour table:
// no world, so no world palette, is there yet.
#include "mason/new_world.h"

#include "mason/screen_draw.h"
#include "mason/screen_keys.h"
#include "platform/keys.h"

namespace mason {

namespace {

namespace keys = platform::keys;

// Asks what a folder without a world shall begin as, and separately puts together the source files
// for either answer. askNewWorld draws the question and polls keys and pointer until one of them
// settles it; keys work through the Question struct, while a click returns its choice at once. The
// order of the choices table ties the parts together: the rows drawn, the rows a pointer hits and
// the letter keys all go by its index.
constexpr int plain = 7, bright = 15;  // grey and white in a new mode's colour table
constexpr int glyphPixels = 8;
constexpr const char* intro[] = {
    "mason: this folder holds no world yet.",
    "",
    "Begin it as:",
};
struct Choice {
    NewWorld kind;
    const char* lines[2];
};
constexpr Choice choices[] = {
    {NewWorld::empty, {"E  an empty world: walls, floor and", "   one actor who says hello"}},
    {NewWorld::demo, {"D  a copy of the demo world, to take", "   apart and change"}},
};
// The choices take rows 6 and 7, then 9 and 10, with row 8 blank between them.
constexpr int firstChoiceRow = 6, choiceRows = 3;  // two lines and a blank each
constexpr const char* hints[] = {
    "Up, Down and Enter, a click, or E or D;",
    "Esc leaves without making anything.",
};

void printRow(platform::Machine& m, int row, std::string_view text, int colour, std::string_view mark = {}) {
    m.setTextColour(colour);
    printToEdge(m, row, 1, mark, text);
}

// Draws the whole screen anew each time, so the old mark needs no erasing.
void draw(platform::Machine& m, int chosen) {
    m.clearScreen();
    for (int i = 0; i < int(std::size(intro)); ++i) printRow(m, 2 + i, intro[i], bright);
    // Only the first line of the marked choice gets the arrow; the other lines get a space, which
    // keeps the texts in line.
    for (int c = 0; c < int(std::size(choices)); ++c)
        for (int l = 0; l < 2; ++l)
            printRow(m, firstChoiceRow + c * choiceRows + l, choices[c].lines[l], c == chosen ? bright : plain,
                     c == chosen && l == 0 ? ">" : " ");
    // With two choices the hints begin at row 6 + 2 * 3 + 1 = 13.
    for (int i = 0; i < int(std::size(hints)); ++i)
        printRow(m, firstChoiceRow + int(std::size(choices)) * choiceRows + 1 + i, hints[i], plain);
}

// The choice whose two rows lie under a picture point, or -1.
int choiceAt(int y) {
    // Text rows count from 1: y = 40 gives row 6, the first choice, and y = 56 gives row 8, the
    // blank, so -1. The column is not looked at, so a choice reaches across the whole screen.
    const int row = y / glyphPixels + 1;
    for (int c = 0; c < int(std::size(choices)); ++c)
        if (const int top = firstChoiceRow + c * choiceRows; row >= top && row < top + 2) return c;
    return -1;
}

struct Question {
    int chosen = 0;
    // Stays empty when the question is left without a choice, which is why answered is kept apart
    // from it.
    std::optional<NewWorld> made = std::nullopt;
    bool answered = false;
};

// Swaps 0 and 1, so Up and Down do the same; this holds only while there are exactly two choices.
void otherChoice(Question& q, const Pressed&) { q.chosen = 1 - q.chosen; }
void take(Question& q, int choice) {
    q.made = choices[choice].kind;
    q.answered = true;
}
void takeChosen(Question& q, const Pressed&) { take(q, q.chosen); }
void takeByLetter(Question& q, const Pressed& k) { take(q, k.index); }  // E, D: the choices in their order
void makeNothing(Question& q, const Pressed&) { q.answered = true; }

// The letters must stand in the order of choices, as takeByLetter uses a letter's place here as
// the index.
constexpr KeyCommand<Question> questionKeys[] = {
    {{scan(keys::cursorUp), scan(keys::cursorDown)}, otherChoice, "the other choice"},
    {{character(keys::enter)}, takeChosen, "begin the world as the choice marked"},
    {{letter('e'), letter('d')}, takeByLetter, "begin it as an empty world, as a copy of the demo world"},
    {{character(keys::escape)}, makeNothing, "leave, making nothing"},
    {{windowClosed}, makeNothing, "as Escape"},
};

constexpr PointerHelp questionPointer[] = {
    {"over", "the pointer over a choice", "mark it"},
    {"click", "a click on a choice (either button)", "begin the world as that choice"},
};

}  // namespace

ScreenHelp newWorldHelp() { return screenHelp<Question>("new world", questionKeys, questionPointer); }

fief_source::SourceFiles newWorldSource(NewWorld kind) {
    fief_source::SourceFiles files;
    // Both kinds begin with all the demo's files; the empty world then changes the set.
    for (const EmbeddedFile& f : demoSource) files[std::string(f.name)].assign(f.bytes.begin(), f.bytes.end());
    if (kind == NewWorld::demo) return files;
    files.erase("raw.txt");
    // A file with a name already there replaces the demo's; the demo's other files stay, so the
    // empty world shares them.
    for (const EmbeddedFile& f : emptyWorldSource) files[std::string(f.name)].assign(f.bytes.begin(), f.bytes.end());
    return files;
}

std::optional<NewWorld> askNewWorld(platform::Machine& m) {
    m.setScreenMode(platform::graphicsMode);
    Question q;
    while (!q.answered) {
        draw(m, q.chosen);
        platform::KeyString key;
        // Waits here for a key, taking all pending pointer events on each pass and then pacing the
        // frame.
        while ((key = m.pollKey()).empty()) {
            while (const std::optional<platform::PointerEvent> e = m.pollPointer()) {
                const int under = choiceAt(e->y);
                // Off the choices the pointer changes nothing, and the last mark stays.
                if (under < 0) continue;
                if (e->kind == platform::PointerEvent::press) return choices[under].kind;
                // Draws only when the mark moves to the other choice, not at every move of the
                // pointer.
                if (under != q.chosen) {
                    q.chosen = under;
                    draw(m, q.chosen);
                }
            }
            m.paceFrame();
        }
        // A key that does not answer leads back to the top of the loop, where the screen is drawn
        // with the mark as it now is.
        runKeyCommand<Question>(questionKeys, q, key);
    }
    // Empty after Escape or the window's closing, on which runMason ends the program.
    return q.made;
}

}  // namespace mason
