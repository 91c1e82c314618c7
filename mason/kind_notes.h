// What each cell kind does and what its two arguments mean, in the words the
// cell form shows, with the values the form lets each argument take.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace mason {

struct ArgumentRule {
    std::string_view meaning;
    int low, high;          // the values the argument may take …
    int alsoLow, alsoHigh;  // … and a second range (alsoLow > alsoHigh: none)
    bool directions;        // bits of forbidden push directions, shown as arrows
    bool allows(int v) const { return (v >= low && v <= high) || (v >= alsoLow && v <= alsoHigh); }
};

struct KindNote {
    std::string_view does;
    ArgumentRule argA, argB;
};

inline constexpr int lastKind = 11;
inline constexpr ArgumentRule unused{"not used", INT16_MIN, INT16_MAX, 1, 0, false};
inline constexpr ArgumentRule tileRule{"tile", 0, 255, 1, 0, false};

// By kind code; argument meanings name the argument.
inline constexpr std::array<KindNote, lastKind + 1> kindNotes = {{
    {"walked on; nothing happens", unused, unused},
    {"ice: the player slides across it", unused, unused},
    {"a belt: carries the player on",
     {"columns a frame (- left)", -31, 31, 1, 0, false},
     {"rows a frame, when A is 0", -19, 19, 1, 0, false}},
    {"stepped on, becomes another cell",
     {"becomes kind", 0, lastKind, 1, 0, false},
     {"with tile", 0, 255, 1, 0, false}},
    {"picked up: an item's count rises", {"item", 0, 255, 1, 0, false}, {"tile left behind", 0, 255, 1, 0, false}},
    {"takes the player to a cell, or out",
     {"column, 100 none, 101+ exit", 0, 31, 100, INT16_MAX, false},
     {"to row", 0, 19, 1, 0, false}},
    {"stops walkers; shots fly over", unused, unused},
    {"stops walkers; a shot breaks it", {"becomes kind", 0, lastKind, 1, 0, false}, {"with tile", 0, 255, 1, 0, false}},
    {"a crate: pushed along in a row",
     {"never pushed (1< 2^ 4v 8>)", 0, 15, 1, 0, true},
     {"ground tile", 0, 255, 1, 0, false}},
    {"a door: an item opens it, used up",
     {"opened by item", 0, 255, 1, 0, false},
     {"tile when open", 0, 255, 1, 0, false}},
    {"stops everything", unused, unused},
    {"someone who runs a script", {"script", 0, 255, 1, 0, false}, {"tile left behind", 0, 255, 1, 0, false}},
}};

}  // namespace mason
