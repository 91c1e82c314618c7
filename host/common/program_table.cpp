// Looking programs up in the table, and the end line of a run.
#include "host/common/program_table.h"

namespace host {

const Program* findProgram(std::string_view name) {
    for (const Program& p : programs)
        if (p.name == name) return &p;
    return nullptr;
}

std::string programNames() {
    std::string names;
    for (const Program& p : programs) {
        if (!names.empty()) names += " | ";
        names += p.name;
    }
    return names;
}

std::string endLine(const platform::RunOutcome& outcome) {
    switch (outcome.kind) {
        case platform::RunEnd::normal: return std::string(endNormal);
        case platform::RunEnd::stop: return std::string(endStop);
        case platform::RunEnd::error: return std::string(endError) + outcome.message;
        // Without a window, a run is closed only by its key script running out.
        case platform::RunEnd::closed: break;
    }
    return std::string(endKeysUsedUp);
}

}  // namespace host
