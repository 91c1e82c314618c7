// Notes for world authors on standard error, once per actor or tile.
#include "fief/author_notes.h"

#include <cstdint>
#include <cstdio>
#include <iostream>

namespace fief {

std::string cellText(int x, int y) {
    char text[32];
    // Two ints of 11 characters each make 26 with the punctuation, so the longest cell fits.
    std::snprintf(text, sizeof text, "(%d, %d)", x, y);
    return text;
}

void noteForAuthor(FiefState& s, int a, int position, std::string_view what) {
    if (a < 0 || a >= actorEntries || s.actorReported[a]) return;
    s.actorReported[a] = true;
    // Only the low byte is printed, unsigned: a stored -56 shows as 200.
    std::cerr << "fief: actor " << a << ", script " << int(uint8_t(s.actorScript[a])) << ", position " << position
              << ": " << what << '\n';
}

void noteTileForAuthor(FiefState& s, int t, std::string_view what) {
    // The range is tested before the flag is read, and one flag covers every kind of note on a
    // tile.
    if (t < 0 || t >= tileCount || s.tileReported[t]) return;
    s.tileReported[t] = true;
    std::cerr << "fief: " << tileFileName << ": tile " << t << ' ' << what << '\n';
}

}  // namespace fief
