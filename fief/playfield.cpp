// The playfield on the screen: each cell's tile pasted at its place, a mover
// moved from cell to cell, and what an author needs to know when a cell
// cannot be drawn.
#include "fief/playfield.h"

#include <string>

#include "fief/author_notes.h"
#include "fief/world.h"

namespace fief {

namespace {

// The mover standing on (x, y), if any, for the report of a cell drawn off the screen.
std::string moverOn(const FiefState& s, int x, int y) {
    if (x == s.actorX[0] && y == s.actorY[0]) return "the player";
    if (s.shotCount > 0 && x == s.shotX[1] && y == s.shotY[1]) return "a projectile";
    for (int e = 1; e <= s.actorCount; ++e)
        if (x == s.actorX[e] && y == s.actorY[e])
            return "actor " + std::to_string(e) + " (script " + std::to_string(s.actorScript[e]) + ")";
    return {};
}

struct TileSize {
    int width, height;
};

TileSize tileSize(const FiefState& s, int tile) {
    const auto* header = reinterpret_cast<const uint8_t*>(&s.tileImages[tileStart(tile)]);
    return {(header[0] | header[1] << 8) / 8, header[2] | header[3] << 8};
}

// Why the paste of the tile of (x, y) is refused, as the author of the world
// needs to hear it.
std::string drawFault(const FiefState& s, int x, int y) {
    if (!onPlayfield(x, y)) {
        const std::string mover = moverOn(s, x, y);
        if (!mover.empty()) {
            return std::string(mapFileName) + ": " + mover + " reached cell " + cellText(x, y) +
                   ", which lies off the screen: the ring of the map must stop every mover";
        }
        return "cell " + cellText(x, y) + " lies off the screen and was changed and drawn: the ring of " + mapFileName +
               " must stop pushed rows, and the scripts of " + scriptFileName + " must name cells of the playfield";
    }
    const int tile = mapValue(s, tilePlane, x, y);
    const TileSize size = tileSize(s, tile);
    return std::string(tileFileName) + ": tile " + std::to_string(uint8_t(tile)) + ", shown by cell " + cellText(x, y) +
           ", is a " + std::to_string(size.width) + " x " + std::to_string(size.height) +
           " image, which cannot be drawn there";
}

// A tile without pixels (a short tile file leaves them) is pasted like any
// block: it draws nothing, except at column or row 0, where the paste is
// refused. Its author hears of it once.
void noteEmptyTile(FiefState& s, int x, int y) {
    const int tile = uint8_t(mapValue(s, tilePlane, x, y));
    const TileSize size = tileSize(s, tile);
    if ((size.width != 0 && size.height != 0) || s.tileReported[tile]) return;
    noteTileForAuthor(s, tile,
                      "is empty (" + std::to_string(size.width) + " x " + std::to_string(size.height) + "), so cell " +
                          cellText(x, y) + " and every other cell showing it draw nothing");
}

}  // namespace

void drawCell(platform::Machine& m, FiefState& s, int x, int y) {
    const auto left = int16_t(cellPixels * x), top = int16_t(cellPixels * y);
    const size_t start = tileStart(mapValue(s, tilePlane, x, y));
    noteEmptyTile(s, x, y);
    if (!m.blockFits(left, top, s.tileImages, start))
        platform::fail(platform::msg::illegalFunctionCall, drawFault(s, x, y));
    m.pasteBlock(left, top, s.tileImages, start, platform::pastePset);
}

void drawPlayfield(platform::Machine& m, FiefState& s) {
    for (int x = 0; x < playfieldColumns; ++x)
        for (int y = 0; y < playfieldRows; ++y) drawCell(m, s, x, y);
}

void moveLifted(platform::Machine& m, FiefState& s, int e, int x, int y) {
    drawCell(m, s, s.actorX[e], s.actorY[e]);
    s.actorX[e] = int16_t(x);
    s.actorY[e] = int16_t(y);
    swapActorCell(s, e);
    drawCell(m, s, x, y);
}

}  // namespace fief
