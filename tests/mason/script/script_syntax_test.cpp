// The colours of a scripts line: each case a line and its paint, one letter a
// byte (. plain, m mnemonic, n number, N name, t text, l label, # comment,
// ! bad), against names a small text defines.
#include "mason/script/script_syntax.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mason::Paint;

std::string painted(std::string_view line, const mason::ScriptNames& names) {
    std::vector<Paint> out(line.size(), Paint::bad);
    mason::paintLine(line, names, out.data());
    std::string letters;
    for (Paint p : out) letters += ".mnNtl#!"[int(p)];
    return letters;
}

TEST(ScriptSyntax, PaintsEachByteAsTheAssemblerReadsIt) {
    mason::ScriptNames names;
    names.gather(
        "define gem 4\n  define  answer 10 # the warden's\n# define notAName 3\nshowText \"define quoted 1\"\n");
    struct Case {
        const char* line;
        const char* paint;
    };
    const Case cases[] = {
        {"", ""},
        {"# only a comment", "################"},
        {"define gem 4", "mmmmmm.NNN.n"},
        {"define 2x 4", "mmmmmm.!!.n"},
        {"define gem 4 5", "mmmmmm.NNN.n.!"},
        {"script 3   # the thief", "llllll.l...###########"},
        {"script 256", "llllll.!!!"},
        {"    waitForSignal", "....mmmmmmmmmmmmm"},
        {"    label bump", "....mmmmm.llll"},
        {"    disabledLabel 9", "....mmmmmmmmmmmmm.l"},
        {"    goToLabel gem", "....mmmmmmmmm.NNN"},
        {"    setItem answer 300", "....mmmmmmm.NNNNNN.!!!"},
        {"    setItem notAName -1", "....mmmmmmm.!!!!!!!!.!!"},
        {"    vanish floor 5 hit 0", "....mmmmmm.NNNNN.n.NNN.n"},
        {"    stepUp 1", "....mmmmmm.!"},
        {"    frobnicate 1 2", "....!!!!!!!!!!...."},
        {"\"quoted\" 1", "!!!!!!!!.."},
        {"byte 1 gem +7", "mmmm.n.NNN.nn"},
        {"showText \"a # b\" # note", "mmmmmmmm.ttttttt.######"},
        {"showText \"say \\\"hi\\\"\\x41\"", "mmmmmmmm.tttttttttttttttt"},
        {"showText \"unclosed # no comment", "mmmmmmmm.!!!!!!!!!!!!!!!!!!!!!!"},
        {"showText \"bad \\q\" 1", "mmmmmmmm.!!!!!!!!!!"},
        {"showText \"ends in \\", "mmmmmmmm.!!!!!!!!!!"},
        {"showText 5", "mmmmmmmm.!"},
        {"showText \"one\" \"two\"", "mmmmmmmm.ttttt.!!!!!"},
        {"setItem \"gem\" 1", "mmmmmmm.!!!!!.n"},
        {"\tstepUp\t# tabs", ".mmmmmm.######"},
    };
    for (const Case& c : cases) EXPECT_EQ(painted(c.line, names), c.paint) << c.line;
}

TEST(ScriptSyntax, NamesAreGatheredAfreshFromTheWholeText) {
    mason::ScriptNames names;
    names.gather("script 1\n    goToLabel later\ndefine later 3\ndefine bad-name 4\ndefine \"q\" 5\r\ndefine last 6");
    EXPECT_TRUE(names.has("later"));  // defined below its use: the refused line shows that
    EXPECT_TRUE(names.has("last"));   // on a last line without a line end
    EXPECT_FALSE(names.has("lat"));
    EXPECT_FALSE(names.has("bad-name"));
    EXPECT_EQ(names.count(), 2);
    names.gather("define other 1\n");
    EXPECT_FALSE(names.has("later"));
    EXPECT_TRUE(names.has("other"));
}

}  // namespace
