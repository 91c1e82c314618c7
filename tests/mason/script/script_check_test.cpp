// The assembler and check on the text being edited: the lines refused, the
// first error, the warnings of the script being edited only, the map as the
// editor holds it, and runs that reuse their tables without carrying anything
// over; where each script's section stands.
#include "mason/script/script_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mason/mason_fixture.h"

namespace {

using namespace mason_testing;

std::vector<int> refusedLines(const mason::ScriptCheck& c) {
    std::vector<int> lines;
    for (size_t i = 0; i < c.refused.size(); ++i)
        if (c.refused[i]) lines.push_back(int(i));
    return lines;
}

// Two actors: 'A' at (0, 0) on script 1, and one more on script 2.
std::unique_ptr<mason::MasonState> twoActors() {
    auto s = stateWith({"A"});
    fief_source::setCell(s->world.map, 5, 5, {fief::actor, 6, 2, 1});
    return s;
}

const char cleanText[] =
    "# two actors\n"
    "define again 3\n"
    "\n"
    "script 1\n"
    "    label again\n"
    "    showText \"Hello\"\n"
    "    goToLabel again\n"
    "script 2   # the second\n"
    "    label bump\n"
    "    stepUp\n"
    "    goToLabel bump\n";

TEST(ScriptCheck, ACleanTextHasNothingMarked) {
    const auto s = twoActors();
    mason::ScriptCheck c;
    mason::checkScriptText(cleanText, *s, 1, c);
    EXPECT_EQ(c.refused.size(), 12u);  // the empty line after the last line end too
    EXPECT_EQ(refusedLines(c), std::vector<int>{});
    EXPECT_EQ(c.firstErrorLine, -1);
    EXPECT_EQ(c.errorCount, 0);
    EXPECT_EQ(c.warningCount, 0);
    EXPECT_EQ(c.firstError, "");
}

TEST(ScriptCheck, MarksEveryRefusedLineAndGivesTheFirstError) {
    const auto s = twoActors();
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> refused;
        std::string firstError;
    };
    const Case cases[] = {
        {"an operand too many, and an unknown operation",
         "script 1\n    label 3\n    stepUp 4\n    jump 3\n    goToLabel 3\n",
         {2, 3},
         "stepUp takes 0 operands, not 1"},
        {"a broken define is reported once, at the define",
         "define x\nscript 1\n    label x\n    goToLabel x\n",
         {0},
         "define NAME VALUE"},
        {"a name used above its define",
         "script 1\n    label later\n    goToLabel 3\ndefine later 3\n",
         {1},
         "\"later\" is not defined"},
        {"an unclosed text",
         "script 1\n    showText \"Hello\n    goToLabel 1\n    label 1\n",
         {1},
         "the quoted text has no closing \""},
        {"lines outside a script: the first one only",
         "    stepUp\n    stepUp\nscript 1\n    label 1\n    goToLabel 1\n",
         {0},
         "\"stepUp\" outside a script (start one with \"script N\")"},
        {"a header twice",
         "script 1\n    label 1\n    goToLabel 1\nscript 1\n",
         {3},
         "script 1 already began on line 1"},
        // check's own errors keep the world from being built too: placed at the
        // operation's line, with the operation named as check names it
        {"a cell no map has",
         "script 1\n    label 1\n    setCell 40 3 floor 0 0 0\n    goToLabel 1\n",
         {2},
         "script 1, position 3: (40, 3) is not a map cell (x 0 … 32, y 0 … 20)"},
        {"an actor the map does not register",
         "script 1\n    label 1\n    sendSignal 9 1\n    goToLabel 1\n",
         {2},
         "script 1, position 3: actor 9 does not exist: the map registers 3 (the player's own cell included)"},
    };
    for (const Case& k : cases) {
        mason::ScriptCheck c;
        mason::checkScriptText(k.text, *s, 1, c);
        EXPECT_EQ(refusedLines(c), k.refused) << k.name;
        ASSERT_FALSE(k.refused.empty());
        EXPECT_EQ(c.firstErrorLine, k.refused.front()) << k.name;
        EXPECT_EQ(c.firstError, k.firstError) << k.name;
    }
}

TEST(ScriptCheck, WarnsOnlyAboutTheScriptBeingEdited) {
    const auto s = twoActors();
    const std::string text =
        "script 1\n"
        "    label 1\n"
        "    goToLabel 7\n"  // no label 7
        "    goToLabel 1\n"
        "script 2\n"
        "    label 1\n"
        "    ifInLine 8\n"      // no label 8
        "    sendSignal 1 5\n"  // script 1 carries no label 5
        "    goToLabel 1\n";
    mason::ScriptCheck c;
    mason::checkScriptText(text, *s, 1, c);
    EXPECT_EQ(c.warningCount, 1);
    EXPECT_EQ(c.firstWarningLine, 2);
    EXPECT_EQ(c.firstWarning, "script 1, position 3: goToLabel raises signal 7, which no label of script 1 carries");
    EXPECT_EQ(refusedLines(c), std::vector<int>{});

    mason::checkScriptText(text, *s, 2, c);
    EXPECT_EQ(c.warningCount, 2);
    EXPECT_EQ(c.firstWarningLine, 6);
    EXPECT_EQ(c.firstWarning, "script 2, position 3: ifInLine raises signal 8, which no label of script 2 carries");

    mason::checkScriptText(text, *s, -1, c);
    EXPECT_EQ(c.warningCount, 0);
    mason::checkScriptText(text, *s, 3, c);  // no such section
    EXPECT_EQ(c.warningCount, 0);

    // while the text has an error, as check, no warnings at all
    mason::checkScriptText(text + "    stepUp 1\n", *s, 1, c);
    EXPECT_EQ(c.warningCount, 0);
    EXPECT_EQ(refusedLines(c), std::vector<int>{9});
}

TEST(ScriptCheck, JudgesActorsOnTheMapAsEditedAndUnsaved) {
    const auto s = twoActors();
    const std::string text = "script 2\n    label 1\n    sendSignal 3 1\n    goToLabel 1\n";
    mason::ScriptCheck c;
    mason::checkScriptText(text, *s, 2, c);
    EXPECT_EQ(refusedLines(c), std::vector<int>{});  // actors 1 (A), 2 (the player's cell), 3 (on script 2)
    fief_source::setCell(s->world.map, 5, 5, s->floorCell);
    mason::checkScriptText(text, *s, 2, c);
    EXPECT_EQ(refusedLines(c), std::vector<int>{2});
    EXPECT_EQ(c.firstError,
              "script 2, position 3: actor 3 does not exist: the map registers 2 (the player's own cell included)");
}

TEST(ScriptCheck, ARunKeepsNothingOfTheRunBefore) {
    const auto s = twoActors();
    mason::ScriptCheck c;
    mason::checkScriptText("script 1\n    label 1\n    goToLabel 7\n    goToLabel 1\n    jump\n", *s, 1, c);
    ASSERT_EQ(c.errorCount, 1);
    // the same script two lines lower: its warning is placed from this text's lines
    mason::checkScriptText("\n\nscript 1\n    label 1\n    goToLabel 7\n    goToLabel 1\n", *s, 1, c);
    EXPECT_EQ(c.errorCount, 0);
    EXPECT_EQ(c.firstError, "");
    EXPECT_EQ(refusedLines(c), std::vector<int>{});
    EXPECT_EQ(c.warningCount, 1);
    EXPECT_EQ(c.firstWarningLine, 4);
    mason::checkScriptText("", *s, 1, c);
    EXPECT_EQ(c.refused.size(), 1u);
    EXPECT_EQ(c.warningCount, 0);
}

TEST(ScriptSections, WhereEachScriptStands) {
    const std::string text =
        "define a 1\n"        // 0
        "script 4  # four\n"  // 1
        "    stepUp\n"        // 2
        "  script   7\n"      // 3
        "    stepUp\n"        // 4
        "script 300\n"        // 5: names no script
        "    stepUp\n"        // 6
        "script 2 extra\n"    // 7: neither
        "script 9\n"          // 8
        "# script 5\n"        // 9
        "showText \"script 6\"";
    struct Case {
        int n, header;
    };
    for (const Case& k : {Case{4, 1}, Case{7, 3}, Case{9, 8}, Case{2, -1}, Case{5, -1}, Case{6, -1}, Case{-1, -1}})
        EXPECT_EQ(mason::scriptHeaderLine(text, k.n), k.header) << k.n;
    const int owner[] = {-1, 4, 4, 7, 7, -1, -1, -1, 9, 9, 9};
    for (int line = 0; line < 11; ++line) EXPECT_EQ(mason::scriptOfLine(text, line), owner[line]) << line;
    EXPECT_EQ(mason::scriptOfLine(text, 40), 9);  // past the end: the last section
}

}  // namespace
