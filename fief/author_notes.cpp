// Notes for world authors on standard error, once per actor.
#include "fief/author_notes.h"

#include <cstdint>
#include <iostream>

namespace fief {

void noteForAuthor(FiefState& s, int a, int position, std::string_view what) {
    if (a < 0 || a >= actorEntries || s.actorReported[a]) return;
    s.actorReported[a] = true;
    std::cerr << "fief: actor " << a << ", script " << int(uint8_t(s.actorScript[a])) << ", position " << position
              << ": " << what << '\n';
}

}  // namespace fief
