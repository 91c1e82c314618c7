// The legend's names of the cell kinds, paired with fief's CellKind codes.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "fief/fief_state.h"

namespace fief_source {

struct KindName {
    std::string_view name;
    fief::CellKind kind;
};

// The size is written out: a kind added here needs the 12 raised, or the table does not compile.
inline constexpr std::array<KindName, 12> kindNames = {{
    {"floor", fief::floor},
    {"slide", fief::slide},
    {"conveyor", fief::conveyor},
    {"transform", fief::transform},
    {"pickup", fief::pickup},
    {"portal", fief::portal},
    {"barrier", fief::barrier},
    {"breakable", fief::breakable},
    {"pushable", fief::pushable},
    {"lock", fief::lock},
    {"wall", fief::wall},
    {"actor", fief::actor},
}};

// The match is exact. An empty result leaves the caller free to read the word as a number instead.
inline std::optional<int> kindByName(std::string_view name) {
    for (const KindName& k : kindNames)
        if (k.name == name) return k.kind;
    return std::nullopt;
}

// Gives an empty name for a number that is not in the table.
inline std::string_view nameOfKind(int kind) {
    for (const KindName& k : kindNames)
        if (k.kind == kind) return k.name;
    return {};
}

}  // namespace fief_source
