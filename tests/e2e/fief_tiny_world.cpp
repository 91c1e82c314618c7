// Writes the five files of the end-to-end tests' tiny fief world into a folder:
// the player on (1, 1), a block at (4, 1) to push right, an exit at (2, 3).
#include <cstdio>
#include <filesystem>

#include "fief/world_fixture.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fief_tiny_world DIR\n");
        return 2;
    }
    fief::FiefState w;
    fief_testing::blankWorld(w);  // floor tile 1, wall tile 2; tile n is colour n
    fief_testing::put(w, 4, 1, {fief::pushable, 4, 0, 1});
    fief_testing::put(w, 2, 3, {fief::portal, 3, 101, 0});
    // Colour 1 blue floor, 2 grey wall, 3 red exit, 4 green block, 16 the white player.
    auto colour = [&](int n, int16_t r, int16_t g, int16_t b) {
        w.worldPalette[n] = r, w.worldPalette[n + 256] = g, w.worldPalette[n + 512] = b;
    };
    colour(1, 0, 0, 42);
    colour(2, 42, 42, 42);
    colour(3, 63, 0, 0);
    colour(4, 0, 42, 0);
    colour(16, 63, 63, 63);
    fief_testing::writeWorldFiles(argv[1], w);
    return std::filesystem::exists(std::filesystem::path(argv[1]) / "WORLD.000") ? 0 : 1;
}
