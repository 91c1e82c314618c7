// fief worlds built in memory for the tests: a floor closed by a wall ring,
// tiles whose colour names them, cells laid in rows, the five world files
// written from a world, and a started game on a test machine.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <span>
#include <string>

#include "fief/fief.h"
#include "fief/fief_state.h"
#include "fief/frame_loop.h"
#include "fief/playfield.h"
#include "fief/world.h"
#include "support/scratch_directory.h"
#include "support/test_host.h"

namespace fief_testing {

using fief::CellValues;
using fief::FiefState;

inline constexpr int16_t floorTile = 1, wallTile = 2;

// Tile n is a 10 × 10 block of colour n: the colour of a cell on the picture
// tells which tile it shows.
inline void paintTiles(FiefState& w) {
    for (int n = 0; n < fief::tileCount; ++n) {
        auto* block = reinterpret_cast<uint8_t*>(&w.tileImages[fief::tileStart(n)]);
        block[0] = 80, block[1] = 0, block[2] = 10, block[3] = 0;
        for (int i = 0; i < 100; ++i) block[4 + i] = uint8_t(n);
    }
}

inline void put(FiefState& w, int x, int y, CellValues v) {
    for (int p = 0; p < 4; ++p) fief::mapValue(w, p, x, y) = v[p];
}

inline CellValues cellAt(const FiefState& w, int x, int y) {
    CellValues v{};
    for (int p = 0; p < 4; ++p) v[p] = fief::mapValue(w, p, x, y);
    return v;
}

// Cells laid left to right from (x, y).
inline void layRow(FiefState& w, int x, int y, std::initializer_list<CellValues> cells) {
    for (const CellValues& v : cells) put(w, x++, y, v);
}

// Floor everywhere on the playfield, walls on the ring, painted tiles.
inline void blankWorld(FiefState& w) {
    for (int x = -1; x <= 32; ++x)
        for (int y = -1; y <= 20; ++y) {
            const bool ring = x < 0 || x > 31 || y < 0 || y > 19;
            put(w, x, y, ring ? CellValues{fief::wall, wallTile, 0, 0} : CellValues{fief::floor, floorTile, 0, 0});
        }
    paintTiles(w);
}

// --- the five files

inline std::string memoryImage(std::span<const uint8_t> body) {
    const size_t n = body.size();
    std::string bytes{char(0xFD), 0, 0, 0, 0, char(n & 0xFF), char(n >> 8)};
    bytes.append(body.begin(), body.end());
    return bytes;
}

template <class Table>
std::string memoryImageOf(const Table& table) {
    return memoryImage({reinterpret_cast<const uint8_t*>(table.data()), table.size() * sizeof(table[0])});
}

inline std::string scriptFile(const FiefState& w) {
    std::string bytes;
    for (const platform::Text& script : w.scripts) {
        bytes += char(script.size() & 0xFF);
        bytes += char(script.size() >> 8);
        bytes += script;
    }
    return bytes;
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// WORLD.PAL, WORLD.TIL, WORLD.INV, WORLD.SCR and WORLD.000 of world w in dir.
inline void writeWorldFiles(const std::filesystem::path& dir, const FiefState& w) {
    writeFile(dir / "WORLD.PAL", memoryImageOf(w.worldPalette));
    writeFile(dir / "WORLD.TIL", memoryImageOf(w.tileImages));
    writeFile(dir / "WORLD.INV", memoryImageOf(w.itemTable));
    writeFile(dir / "WORLD.SCR", scriptFile(w));
    writeFile(dir / "WORLD.000", memoryImageOf(w.worldMap));
}

using testing_support::ScratchDirectory;

// --- a game on a test machine

struct Game {
    testing_support::TestHost host;
    platform::Machine m{host, fief::moduleName};
    FiefState s;

    Game() { blankWorld(s); }

    // The start-up after loading: the player placed, the actors registered,
    // the playfield drawn (colours are not looked at here).
    void start() {
        fief::placePlayerAtStart(s);
        fief::registerActors(s);
        m.setScreenMode(platform::graphicsMode);
        fief::drawPlayfield(m, s);
    }

    // One frame, with this key typed before it (none when empty).
    void frame(const platform::KeyString& key = {}) {
        if (!key.empty()) m.pressKey(key);
        fief::runFrame(m, s);
    }

    // The tile the picture shows for cell (x, y), read from its colour.
    int shownTile(int x, int y) const { return m.picture()[(10 * y + 5) * platform::screenWidth + 10 * x + 5]; }

    std::pair<int, int> player() const { return {s.actorX[0], s.actorY[0]}; }

    // Moves the player to (x, y) as a move does, without drawing.
    void placePlayer(int x, int y) {
        fief::swapActorCell(s, 0);
        s.actorX[0] = int16_t(x);
        s.actorY[0] = int16_t(y);
        fief::swapActorCell(s, 0);
    }
};

}  // namespace fief_testing
