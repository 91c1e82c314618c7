// The script editor's text: kept byte for byte, its moves, edits, block,
// search and undo, and its fixed capacities.
#include "mason/script/text_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using mason::Edit;
using mason::Found;
using mason::TextBuffer;
using mason::TextPlace;

// A text with '|' where the cursor stands.
void openAt(TextBuffer& b, std::string text) {
    const size_t cursor = text.find('|');
    if (cursor != std::string::npos) text.erase(cursor, 1);
    ASSERT_TRUE(b.open(text));
    b.moveTo(b.placeOf(cursor == std::string::npos ? 0 : cursor));
}

std::string withCursor(const TextBuffer& b) {
    std::string t(b.text());
    return t.insert(b.cursor(), 1, '|');
}

// Commands, one character each: < > ^ v cursor keys, H E Home and End, [ ]
// page up and down by two rows, B Backspace, D Delete, N Enter, M mark,
// C X P copy, cut and paste, U R undo and redo; 'text' types the text.
void run(TextBuffer& b, std::string_view commands) {
    for (size_t i = 0; i < commands.size(); ++i) {
        switch (commands[i]) {
            case '<': b.left(); break;
            case '>': b.right(); break;
            case '^': b.up(); break;
            case 'v': b.down(); break;
            case 'H': b.home(); break;
            case 'E': b.end(); break;
            case '[': b.pageUp(2); break;
            case ']': b.pageDown(2); break;
            case 'B': b.backspace(); break;
            case 'D': b.del(); break;
            case 'N': b.enter(); break;
            case 'M': b.mark(); break;
            case 'C': b.copy(); break;
            case 'X': b.cut(); break;
            case 'P': b.paste(); break;
            case 'U': b.undo(); break;
            case 'R': b.redo(); break;
            case '\'': {
                const size_t close = commands.find('\'', i + 1);
                b.type(commands.substr(i + 1, close - i - 1));
                i = close;
                break;
            }
            default: FAIL() << "no command " << commands[i];
        }
    }
}

struct Case {
    const char* before;    // '|' the cursor
    const char* commands;  // as run() reads them
    const char* after;
};

void expectCases(const Case* first, const Case* last) {
    for (const Case* c = first; c != last; ++c) {
        TextBuffer b(1024);
        openAt(b, c->before);
        run(b, c->commands);
        EXPECT_EQ(withCursor(b), c->after) << "from \"" << c->before << "\" with " << c->commands;
    }
}

TEST(TextBufferTest, TheTextIsKeptExactlyAsWrittenLineByLine) {
    struct Lines {
        std::string text;
        std::vector<std::string> lines;
    };
    const Lines cases[] = {
        {"", {""}},
        {"a\n", {"a", ""}},
        {"a", {"a"}},
        {"# c\n\n  nop  \n\tx", {"# c", "", "  nop  ", "\tx"}},
        {"a\r\nb\r\n", {"a", "b", ""}},
        {"a\r\nb\nc", {"a", "b", "c"}},  // mixed line ends, each kept
        {"a\rb\n\r", {"a\rb", "\r"}},    // a carriage return alone is the line's own byte
    };
    for (const Lines& c : cases) {
        TextBuffer b(64);
        ASSERT_TRUE(b.open(c.text));
        EXPECT_EQ(b.text(), c.text);
        ASSERT_EQ(b.lineCount(), int(c.lines.size())) << c.text;
        for (int n = 0; n < b.lineCount(); ++n) EXPECT_EQ(b.line(n), c.lines[n]) << c.text;
    }
}

TEST(TextBufferTest, CursorMoves) {
    const Case cases[] = {
        {"ab|c\ndef", ">>", "abc\n|def"},  // right over the line end
        {"abc\r\n|d", "<", "abc|\r\nd"},   // left over both bytes of "\r\n"
        {"|a", "<", "|a"},                 // at the text's ends nothing moves
        {"a|", ">", "a|"},
        {"abcd|\nx\nabcd", "vv", "abcd\nx\nabcd|"},   // the column is kept over a shorter line
        {"abcd|\nx\nabcd", "v<v", "abcd\nx\n|abcd"},  // a sideways move forgets it
        {"ab\r\nab|c\r\n", "^", "ab|\r\nabc\r\n"},    // never between '\r' and '\n'
        {"  a|b", "H", "|  ab"},
        {"|ab\r\nc", "E", "ab|\r\nc"},
        {"0\n1\n2|\n3\n4", "]", "0\n1\n2\n3\n4|"},
        {"0\n1\n2|\n3\n4", "]]", "0\n1\n2\n3\n4|"},  // clamped at the last line
        {"0\n1\n2|\n3\n4", "[[", "0|\n1\n2\n3\n4"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST(TextBufferTest, TypingAndTheKeysThatJoinAndSplitLines) {
    const Case cases[] = {
        {"a|c", "'b'", "ab|c"},
        {"ab|", "B", "a|"},
        {"a|b", "D", "a|"},
        {"|ab", "B", "|ab"},  // nothing before the text's start or after its end
        {"ab|", "D", "ab|"},
        {"ab\n|cd", "B", "ab|cd"},
        {"ab\r\n|cd", "B", "ab|cd"},  // a "\r\n" goes as one
        {"ab|\r\ncd", "D", "ab|cd"},
        {"ab|\ncd", "D", "ab|cd"},
        // Enter: the line's indentation (to the cursor) and its own line end
        {"    ab|c", "N", "    ab\n    |c"},
        {"\t ab|", "N", "\t ab\n\t |"},
        {"  |ab", "N", "  \n  |ab"},
        {" | ab", "N", " \n | ab"},  // no more of the indentation than stands before the cursor
        {"a|\r\nb", "N", "a\r\n|\r\nb"},
        {"a\r\nb|", "N", "a\r\nb\r\n|"},  // the last line has none: the one before's
        {"a|", "N", "a\n|"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST(TextBufferTest, BlockCopyCutPasteAndReplace) {
    const Case cases[] = {
        {"|ab\ncd", "M>>>CEP", "ab\ncdab\n|"},   // copy leaves the text, unmarks
        {"a|bc\r\nd", "M>X", "a|c\r\nd"},        // cut
        {"a|bc\r\nd", "M>>>>XEP", "abc\r\nd|"},  // a cut across a "\r\n" is pasted whole
        {"abc|", "M<<'X'", "aX|"},               // typing replaces the block
        {"abc|", "M<<B", "a|"},                  // Backspace and Delete remove it
        {"a|bc", "M>>D", "a|"},
        {"ab|c", "M<X>PP", "acbb|"},  // paste again and again
        {"a|bc", "M>>N", "a\n|"},     // Enter replaces it
        {"a|bc", "M>C>M<P", "abb|"},  // a paste replaces the block too
        {"a|b", "CP", "a|b"},         // nothing marked: nothing copied
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST(TextBufferTest, UndoAndRedoRestoreEveryByteAndTheCursor) {
    const Case cases[] = {
        {"|", "'a''b''c'U", "|"},           // one typed word is one step
        {"|", "'a''b'' ''c''d'U", "ab |"},  // the next word is the next step
        {"|", "'a''b'<'c'U", "a|b"},        // a move ends the run
        {"abcd|", "BBBU", "abcd|"},         // a run of Backspace is one step
        {"|abcd", "DDDU", "|abcd"},
        {"ab\r\n|cd", "BU", "ab\r\n|cd"},      // the "\r\n" is back as it was
        {"a|bc\r\nd", "M>>>XU", "abc\r\n|d"},  // the cursor where it stood
        {"a|b", "'x'UR", "ax|b"},
        {"a|b", "'x'U'y'R", "ay|b"},  // a new edit drops what could be redone
        {"a|b", "NUR", "a\n|b"},
        {"|", "'a'' ''b'NU", "a b|"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST(TextBufferTest, UndoGoesBackThroughEveryStepToTheOpenedText) {
    TextBuffer b(1024);
    const std::string opened = "define x 1\r\n\r\nscript 1\r\n  nop\r\n";
    ASSERT_TRUE(b.open(opened));
    run(b, "vv'  'NB'wait 3'M^^XvvPNDDHMEC]P'# done'");
    ASSERT_NE(b.text(), opened);
    const std::string edited(b.text());
    int steps = 0;
    while (b.undo() == Edit::done) ++steps;
    EXPECT_EQ(b.text(), opened);
    for (int i = 0; i < steps; ++i) b.redo();
    EXPECT_EQ(b.text(), edited);
    EXPECT_FALSE(b.canRedo());
}

// The line table is kept up by each edit, not found again: after every one
// of a long run of edits, undos and redos it must agree with the text.
TEST(TextBufferTest, TheLinesAgreeWithTheTextThroughEveryEdit) {
    TextBuffer b(4096);
    ASSERT_TRUE(b.open("script 1\r\n  a\n\nb\r\n"));
    const std::string_view pieces[] = {"x", "\n", "\r\n", "  ", "q\nr\n", ""};
    uint32_t random = 12345;
    const auto next = [&](uint32_t n) { return (random = random * 1103515245 + 12345) / 65536 % n; };
    for (int step = 0; step < 2000; ++step) {
        b.moveTo(b.placeOf(next(uint32_t(b.text().size() + 1))));
        switch (next(8)) {
            case 0: b.type(pieces[next(6)]); break;
            case 1: b.enter(); break;
            case 2: b.backspace(); break;
            case 3: b.del(); break;
            case 4:
                b.mark();
                for (uint32_t i = next(12); i > 0; --i) b.right();
                next(2) ? b.cut() : b.copy();
                break;
            case 5: b.paste(); break;
            case 6: b.undo(); break;
            case 7: b.redo(); break;
        }
        const std::string text(b.text());
        std::vector<std::string> lines{""};
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                if (!lines.back().empty() && lines.back().back() == '\r') lines.back().pop_back();
                lines.emplace_back();
            } else {
                lines.back() += text[i];
            }
        }
        ASSERT_EQ(b.lineCount(), int(lines.size())) << "step " << step;
        for (int n = 0; n < b.lineCount(); ++n) ASSERT_EQ(b.line(n), lines[size_t(n)]) << "step " << step;
    }
}

TEST(TextBufferTest, SearchFindsTheNextMatchAndWrapsToTheStart) {
    TextBuffer b(256);
    ASSERT_TRUE(b.open("say 1\nwait\nsay 2\n"));
    EXPECT_EQ(b.find("say"), Found::found);
    EXPECT_EQ(b.blockBegin(), 0u);
    EXPECT_EQ(b.find("say"), Found::found);  // the match is the block, the cursor after it
    EXPECT_EQ(b.blockBegin(), 11u);
    EXPECT_EQ(b.cursor(), 14u);
    EXPECT_EQ(b.find("say"), Found::wrapped);
    EXPECT_EQ(b.blockBegin(), 0u);
    EXPECT_EQ(b.find("shout"), Found::none);
    EXPECT_EQ(b.cursor(), 3u);  // nothing found: the cursor stays
    EXPECT_EQ(b.find(""), Found::none);
}

// The found text is a block only until the cursor moves: then no block is
// marked and an erase takes one character, not the found text and more.
TEST(TextBufferTest, ACursorKeyAfterFindLeavesNoBlock) {
    const struct {
        const char* key;
        void (TextBuffer::*move)();
        size_t cursor;
    } moves[] = {
        {"left", &TextBuffer::left, 8},  {"right", &TextBuffer::right, 10}, {"up", &TextBuffer::up, 3},
        {"down", &TextBuffer::down, 15}, {"home", &TextBuffer::home, 6},    {"end", &TextBuffer::end, 11},
    };
    for (const auto& c : moves) {
        TextBuffer b(256);
        ASSERT_TRUE(b.open("say 1\nHello\nsay 2\n"));
        ASSERT_EQ(b.find("Hel"), Found::found);
        (b.*c.move)();
        EXPECT_FALSE(b.hasBlock()) << c.key;
        EXPECT_EQ(b.cursor(), c.cursor) << c.key;
        b.del();
        EXPECT_EQ(b.text().size(), 17u) << c.key << ": " << b.text();
    }
    TextBuffer b(256);
    ASSERT_TRUE(b.open("say 1\nHello\n"));
    b.find("Hello");
    b.type("Bye");  // typing still replaces the found text
    EXPECT_EQ(b.text(), "say 1\nBye\n");
    b.find("say");
    b.mark();  // a block marked from there follows the cursor as any does
    b.right();
    EXPECT_TRUE(b.hasBlock());
}

TEST(TextBufferTest, NothingBeyondTheCapacityIsTakenAndNoTextIsLost) {
    TextBuffer b(8);
    EXPECT_FALSE(b.open("123456789"));
    EXPECT_EQ(b.text(), "");
    ASSERT_TRUE(b.open("1234567"));
    EXPECT_EQ(b.type("ab"), Edit::full);
    EXPECT_EQ(b.text(), "1234567");
    EXPECT_EQ(b.type("a"), Edit::done);
    EXPECT_EQ(b.enter(), Edit::full);
    b.moveTo({0, 0});
    b.mark();
    b.right();
    b.right();
    EXPECT_EQ(b.copy(), Edit::done);
    EXPECT_EQ(b.paste(), Edit::full);  // two bytes more do not fit
    EXPECT_EQ(b.text(), "a1234567");
    b.mark();
    b.left();
    b.left();
    EXPECT_EQ(b.paste(), Edit::done);  // over a block of their size they do
    EXPECT_EQ(b.text(), "a1234567");
    EXPECT_EQ(b.cursor(), 2u);
}

TEST(TextBufferTest, AFullUndoLogDropsItsOldestStepsAndKeepsTheRest) {
    TextBuffer b(64, 3);
    ASSERT_TRUE(b.open(""));
    for (const char* word : {"a", "b", "c", "d", "e"}) {
        b.type(word);
        b.left();
        b.right();  // a move ends each step
    }
    EXPECT_EQ(b.text(), "abcde");
    int undone = 0;
    while (b.undo() == Edit::done) ++undone;
    EXPECT_EQ(undone, 3);
    EXPECT_EQ(b.text(), "ab");
    while (b.redo() == Edit::done) {
    }
    EXPECT_EQ(b.text(), "abcde");
}

}  // namespace
