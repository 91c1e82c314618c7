// The guide to the operations covers the engine's list exactly: every
// operation has an effect and one name for each operand byte, and no code that
// is not an operation has a guide, so adding an operation to the engine
// without describing it fails here.
#include <gtest/gtest.h>

#include <sstream>

#include "fief/source/operation_guide.h"
#include "fief/world_format.h"

namespace {

using namespace fief_source;

int words(std::string_view text) {
    std::istringstream in{std::string(text)};
    int n = 0;
    for (std::string word; in >> word;) ++n;
    return n;
}

TEST(OperationGuide, CoversTheEnginesOperationsExactly) {
    for (int code = 0; code < 256; ++code) {
        const fief::ScriptOpInfo& op = fief::scriptOps[code];
        const OperationGuide& guide = operationGuide(code);
        if (op.name.empty()) {
            EXPECT_TRUE(guide.effect.empty()) << "code " << code << " is no operation";
            continue;
        }
        EXPECT_FALSE(guide.effect.empty()) << op.name;
        if (code != fief::showText) {
            EXPECT_EQ(words(guide.operands), op.operands) << op.name;
        }
    }
}

TEST(OperationGuide, TheTableHasALineForEachOperationInCodeOrder) {
    const std::string table = operationTable();
    size_t at = 0;
    int lines = 0;
    for (int code = 0; code < 256; ++code) {
        if (fief::scriptOps[code].name.empty()) continue;
        const std::string line = "| " + std::to_string(code) + " | `" + std::string(fief::scriptOps[code].name) + "` |";
        const size_t found = table.find(line, at);
        ASSERT_NE(found, std::string::npos) << line;
        at = found + line.size();
        ++lines;
    }
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), lines + 2);  // the heading and its rule
}

}  // namespace
