// The scratch directory: a fresh working directory for its life, and the old
// one back with nothing left behind when it goes, also when a test throws.
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

TEST(ScratchDirectory, IsTheWorkingDirectoryAndGoesWithItsFiles) {
    const fs::path before = fs::current_path();
    fs::path made;
    {
        testing_support::ScratchDirectory scratch;
        made = scratch.path();
        EXPECT_EQ(fs::current_path(), fs::canonical(made));
        EXPECT_TRUE(fs::is_empty(made));
        std::ofstream("FILE.TXT") << "x";
        fs::create_directory("SUB");
        std::ofstream("SUB/INNER") << "y";
    }
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_FALSE(fs::exists(made));
}

TEST(ScratchDirectory, TwoAreNeverTheSame) {
    testing_support::ScratchDirectory first;
    testing_support::ScratchDirectory second;
    EXPECT_NE(first.path(), second.path());
    EXPECT_EQ(fs::current_path(), fs::canonical(second.path()));
}

TEST(ScratchDirectory, AThrowingTestStillGetsItsDirectoryBack) {
    const fs::path before = fs::current_path();
    fs::path made;
    try {
        testing_support::ScratchDirectory scratch;
        made = scratch.path();
        throw std::runtime_error("a failing test");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_FALSE(fs::exists(made));
}

}  // namespace
