// The site's zip: made from the built page's player page and list, whose
// every path must be a plain file of the page; the world's name in index.html.
#include "fief/source/world_site.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fief/source/world_source_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace fief_source;

// Each test here builds a throwaway page directory, runs zipSite on it with a small packed world,
// and looks at the zip's bytes or at the PackError thrown. SiteDir lays down the player page and
// two plain files but no list, so a test that needs one writes it before the call. The directory
// goes with its SiteDir, so zipSite must run within that scope.
struct SiteDir {
    // The process id and the test's name keep tests apart, but two SiteDirs alive at once in one
    // test would share a directory.
    fs::path path = fs::temp_directory_path() / ("world_site_test." + std::to_string(::getpid()) + "." +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    SiteDir() {
        fs::remove_all(path);
        fs::create_directories(path / "sub");
        put(playerPageName, "<title>@WORLD_NAME@</title><h1>@WORLD_NAME@</h1>");
        put("a.js", "a");
        put("sub/b.css", "b");
    }
    ~SiteDir() { fs::remove_all(path); }
    void put(const std::string& name, const std::string& text) const { std::ofstream(path / name) << text; }
};

PackedWorld world() { return {"my world (2)", {}, encodeWorld(world_testing::plainWorld()), {}}; }

std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(WorldSite, HoldsIndexThenTheListedFilesThenTheWorld) {
    SiteDir site;
    site.put(playerListName, "a.js\n\nsub/b.css\n");
    const std::string zip = text(zipSite(world(), site.path));
    // Entry names stand in the zip's headers as they are, in the order written.
    std::vector<size_t> at;
    for (const char* name : {"index.html", "a.js", "sub/b.css", "world/WORLD.PAL", "world/WORLD.000"})
        at.push_back(zip.find(name));
    // A name not found gives npos, the largest size_t, which would still count as sorted in last
    // place.
    EXPECT_EQ(std::count(at.begin(), at.end(), std::string::npos), 0);
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
    // The same input must give the same bytes, so nothing like the time of the run may enter the
    // zip.
    EXPECT_EQ(zip, text(zipSite(world(), site.path)));
}

TEST(WorldSite, RefusesWhatIsNotAFileOfThePage) {
    // sub/../a.js leads to a file that exists and is still refused for its form.
    const std::pair<const char*, const char*> cases[] = {
        {"../secret\n", "is not a file of the page"},        {"/etc/passwd\n", "is not a file of the page"},
        {"sub/../a.js\n", "is not a file of the page"},      {"a//b\n", "is not a file of the page"},
        {"index.html\n", "is not a file of the page"},       {"world/WORLD.PAL\n", "is not a file of the page"},
        {"missing.js\n", "missing from the built web page"},
    };
    for (const auto& [list, said] : cases) {
        SCOPED_TRACE(list);
        SiteDir site;
        site.put(playerListName, list);
        try {
            zipSite(world(), site.path);
            ADD_FAILURE() << "accepted";
        } catch (const PackError& e) {
            EXPECT_NE(std::string(e.what()).find(said), std::string::npos) << e.what();
        }
    }
    SiteDir bare;
    fs::remove(bare.path / playerPageName);
    EXPECT_THROW(zipSite(world(), bare.path), PackError);
}

}  // namespace
