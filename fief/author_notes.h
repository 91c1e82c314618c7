// Notes for world authors on standard error: a script that ran away or left
// the byte-code format, named by actor, script and position, once per actor;
// a tile that cannot show, once per tile.
#pragma once

#include <string>
#include <string_view>

#include "fief/fief_state.h"

namespace fief {

// "(x, y)", as the notes and reports name a cell.
std::string cellText(int x, int y);

// Writes "fief: actor A, script S, position P: WHAT" unless actor a has been
// noted before; play goes on either way.
void noteForAuthor(FiefState& s, int a, int position, std::string_view what);

// Writes "fief: WORLD.TIL: tile T WHAT" unless tile t has been noted before.
void noteTileForAuthor(FiefState& s, int t, std::string_view what);

}  // namespace fief
