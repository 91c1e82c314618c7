// Small maps for the editor's tests: a corner of the playfield drawn as rows
// of characters, each character a cell value, floor everywhere else.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mason/editing.h"
#include "mason/map_view.h"
#include "mason/mason_state.h"
#include "mason/world_view.h"

namespace mason_testing {

using mason::Cell;

inline const Cell floorCell{fief::floor, 1, 0, 0};
inline const Cell wallCell{fief::wall, 2, 0, 0};
inline const std::map<char, Cell> legend = {
    {'.', floorCell},
    {'#', wallCell},
    {',', {fief::floor, 3, 0, 0}},  // floor, but another tile
    {'~', {fief::barrier, 4, 0, 0}},
    {'*', {fief::pickup, 5, 3, 1}},
    {'A', {fief::actor, 6, 1, 1}},
};

inline char charOf(const Cell& c) {
    for (const auto& [ch, cell] : legend)
        if (cell == c) return ch;
    return '?';
}

// The state with `rows` drawn from the playfield's top-left corner.
inline std::unique_ptr<mason::MasonState> stateWith(const std::vector<std::string>& rows) {
    auto s = std::make_unique<mason::MasonState>();
    for (int y = -1; y <= mason::rows; ++y)
        for (int x = -1; x <= mason::columns; ++x)
            fief_source::setCell(s->world.map, x, y, mason::onPlayfield(x, y) ? floorCell : wallCell);
    for (int y = 0; y < int(rows.size()); ++y)
        for (int x = 0; x < int(rows[y].size()); ++x) fief_source::setCell(s->world.map, x, y, legend.at(rows[y][x]));
    s->savedMap = s->world.map;
    s->floorCell = floorCell;
    s->pens.fill(floorCell);
    s->world.palette.fill(32);  // tiles of one grey, so the screen can be drawn
    s->savedPalette = s->world.palette;
    mason::setUpView(*s);
    return s;
}

// The top-left corner of the playfield, `width` × `height`, as characters.
inline std::vector<std::string> corner(const mason::MasonState& s, int width, int height) {
    std::vector<std::string> rows(height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) rows[y] += charOf(mason::cellAt(s, x, y));
    return rows;
}

inline void at(mason::MasonState& s, int x, int y) {
    s.cursorX = x;
    s.cursorY = y;
}

}  // namespace mason_testing
