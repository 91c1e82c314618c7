// The page and ./run learn fief's file names from fief/launch.txt: its list must
// be the world format's, in the same order.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fief/world_format.h"

namespace {

TEST(WorldFormat, TheLaunchDescriptionNamesTheFormatsFiles) {
    std::ifstream launch(FIEF_LAUNCH_FILE);
    ASSERT_TRUE(launch) << FIEF_LAUNCH_FILE;
    std::vector<std::string> listed;
    for (std::string line; std::getline(launch, line);) {
        if (!line.starts_with("files ")) continue;
        std::istringstream words(line.substr(6));
        for (std::string name; words >> name;) listed.push_back(name);
    }
    const std::vector<std::string> format(fief::worldFileNames.begin(), fief::worldFileNames.end());
    EXPECT_EQ(listed, format);
}

}  // namespace
