// Actors on the tests' small world: scripts assembled from operation names,
// actors laid in the map and registered, turns on a test machine, the pictures
// shown at key waits, and text rows compared with the platform's own printing.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fief/fief.h"
#include "fief/fief_state.h"
#include "fief/playfield.h"
#include "fief/script_machine.h"
#include "fief/world.h"
#include "fief/world_format.h"
#include "support/test_host.h"
#include "world_fixture.h"

namespace script_testing {

using fief::CellValues;
using fief::FiefState;
using platform::Text;

// A script from readable words: operation names, byte values, and 'quoted'
// dialogue lines, padded with blanks to the 30 bytes of one line.
inline Text assemble(std::string_view words) {
    Text bytes;
    size_t i = 0;
    while (i < words.size()) {
        if (std::isspace(uint8_t(words[i]))) {
            ++i;
        } else if (words[i] == '\'') {
            const size_t close = words.find('\'', i + 1);
            Text line(words.substr(i + 1, close - i - 1));
            line.resize(fief::showTextLength, ' ');
            bytes += line;
            i = close + 1;
        } else {
            size_t end = i;
            while (end < words.size() && !std::isspace(uint8_t(words[end]))) ++end;
            const std::string_view word = words.substr(i, end - i);
            if (std::isdigit(uint8_t(word[0]))) {
                bytes += char(std::stoi(std::string(word)));
            } else {
                int code = 0;
                while (code < 256 && fief::scriptOps[code].name != word) ++code;
                if (code == 256) ADD_FAILURE() << "no operation named " << word;
                bytes += char(code);
            }
            i = end;
        }
    }
    return bytes;
}

using fief_testing::blankWorld;
using fief_testing::cellAt;
using fief_testing::floorTile;
using fief_testing::put;

inline constexpr int16_t actorTile = 50, groundTile = 3;

// The test host, keeping the picture shown at every key wait that gets a key.
struct RecordingHost : testing_support::TestHost {
    std::vector<platform::IndexedScreen> keyWaitPictures;
    void keyWanted(platform::Machine& m) override {
        if (!keys.empty()) keyWaitPictures.push_back(m.picture());
        TestHost::keyWanted(m);
    }
};

// Whether text row `row` of the picture shows `line` from `column` on, as the
// platform prints it in the game's text colour.
inline bool rowShows(const platform::IndexedScreen& picture, int row, int column, const Text& line) {
    testing_support::TestHost host;
    platform::Machine twin(host, "TWIN    ");
    twin.setScreenMode(platform::graphicsMode);
    twin.setTextColour(223);
    twin.locateText(row, column);
    twin.printText(line, false);
    for (int y = 8 * (row - 1); y < 8 * row; ++y)
        for (int x = 8 * (column - 1); x < 8 * (column - 1 + int(line.size())); ++x)
            if (picture[y * platform::screenWidth + x] != twin.picture()[y * platform::screenWidth + x]) return false;
    return true;
}

struct ActorWorld {
    RecordingHost host;
    platform::Machine m{host, fief::moduleName};
    FiefState s;

    ActorWorld() { blankWorld(s); }

    // An actor cell running script n (1 unless given), showing actorTile, with
    // groundTile beneath it. The script gets one more byte, its last, which is
    // never executed.
    void actor(int x, int y, std::string_view words, int n = 1) {
        s.scripts[n] = assemble(words) + Text(1, '\0');
        put(s, x, y, {fief::actor, actorTile, int16_t(n), groundTile});
    }

    // The start-up's part that matters here: the player on (1, 1), the actors
    // registered, the playfield drawn, the text colour of the game.
    void start() {
        fief::placePlayerAtStart(s);
        fief::registerActors(s);
        m.setScreenMode(platform::graphicsMode);
        m.setTextColour(223);
        fief::drawPlayfield(m, s);
    }

    // The registered entry standing on (x, y), 0 if none.
    int entryAt(int x, int y) const {
        for (int e = 1; e <= s.actorCount; ++e)
            if (s.actorX[e] == x && s.actorY[e] == y) return e;
        return 0;
    }

    void turns(int frames = 1) {
        for (int i = 0; i < frames; ++i) fief::runActors(m, s);
    }

    int shownTile(int x, int y) const { return m.picture()[(10 * y + 5) * platform::screenWidth + 10 * x + 5]; }
};

}  // namespace script_testing
