// rove's tables: the maze, the captured images, the window, the walker and the
// command line, laid out once at start-up and changed in place.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/machine.h"
#include "platform/text_value.h"

namespace rove {

inline constexpr int mazeSize = 61;           // cells per side
inline constexpr int16_t firstWallValue = 3;  // values 3 and up are walls

// The window: 9 × 9 cells of 20 × 20 pixels; window cell (i, j), i and j
// −4..4, shows maze cell (viewX + i, viewY + j) with its top-left pixel at
// (85 + 20i, 86 + 20j), so the window covers x 5..184, y 6..185.
inline constexpr int viewReach = 4;
inline constexpr int cellPixels = 20;
inline constexpr int viewCentreLeft = 85, viewCentreTop = 86;
inline constexpr int windowLeft = viewCentreLeft - viewReach * cellPixels;
inline constexpr int windowTop = viewCentreTop - viewReach * cellPixels;

// The command line keeps ">" and its text within the row's 40 columns.
inline constexpr size_t commandTextLimit = 35;

using platform::blockWords;

using CellImage = std::array<int16_t, blockWords(20, 20)>;
using WalkerImage = std::array<int16_t, blockWords(9, 9)>;

struct RoveState {
    std::array<int16_t, mazeSize * mazeSize> mazeCells{};  // cell (x, y) is entry x + 61 · y

    CellImage emptyImage{}, discImage{}, blueImage{}, wallImage{};
    WalkerImage walkerImage{};
    std::array<int16_t, blockWords(7, 7)> starImage{};
    std::array<int16_t, blockWords(15, 15)> starTile{};
    WalkerImage underWalker{};  // the screen under the walker while it is shown

    // The maze cell in the window's centre, and the screen pixel at the
    // walker's centre; these are the start values.
    int16_t viewX = 5, viewY = 5;
    int16_t walkerX = 89, walkerY = 90;

    platform::Text commandText;  // "a".."z" and blanks, at most 35; room for them reserved at start-up
};

inline int16_t& mazeCell(RoveState& s, int x, int y) { return s.mazeCells[x + mazeSize * y]; }
inline int16_t mazeCell(const RoveState& s, int x, int y) { return s.mazeCells[x + mazeSize * y]; }

}  // namespace rove
