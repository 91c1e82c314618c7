// The findings a world author needs: errors for what makes fief end with an
// error report or leave its format, warnings for the rest.
#pragma once

#include <string>
#include <vector>

#include "fief/source/source_map.h"
#include "fief/source/world_model.h"

namespace fief_source {

struct Finding {
    bool error = false;
    std::string place;    // "map.txt:7" or "WORLD.000"
    std::string subject;  // "cell (3, 4)", "script 2, position 9", … or empty
    std::string message;
};

// With a source map the places are source files and lines, else world files.
std::vector<Finding> checkWorld(const WorldModel& world, const SourceMap* where = nullptr);

// "PLACE: error: SUBJECT: MESSAGE"
std::string formatFinding(const Finding& f);

}  // namespace fief_source
