// None of the single writes allocates: they run on the map's editing keys.
#include "mason/world_view.h"

#include <algorithm>

#include "fief/world.h"

namespace mason {

void setWorld(MasonState& s, fief_source::WorldModel&& world) {
    s.world = std::move(world);
    setUpView(s);
}

int brightness(const fief_source::WorldModel& w, int n) {
    return 3 * w.palette[n] + 6 * w.palette[n + 256] + w.palette[n + 512];
}

namespace {

// The status bar and the cursor in the palette's brightest and darkest
// colours that do not cycle, the first of equals. Whether the choice changed.
bool chooseTextColours(MasonState& s) {
    uint8_t bright = 0, dark = 0;
    for (int n = 1; n < fief::firstCycled; ++n) {
        if (brightness(s.world, n) > brightness(s.world, bright)) bright = uint8_t(n);
        if (brightness(s.world, n) < brightness(s.world, dark)) dark = uint8_t(n);
    }
    const bool changed = bright != s.brightColour || dark != s.darkColour;
    s.brightColour = bright;
    s.darkColour = dark;
    return changed;
}

}  // namespace

void setUpView(MasonState& s) {
    fief::FiefState& v = s.view;
    v.worldMap = s.world.map;
    std::copy(s.world.palette.begin(), s.world.palette.end(), v.worldPalette.begin());
    std::copy(s.world.items.begin(), s.world.items.end(), v.itemTable.begin());
    const std::span<uint8_t> tiles = platform::bytesOf(v.tileImages);
    for (int n = 0; n < fief::tileCount; ++n) {
        uint8_t* t = &tiles[size_t(n) * 2 * fief::tileWords];
        for (int h = 0; h < 2; ++h) {
            t[2 * h] = uint8_t(s.world.tileHeader[n][h]);
            t[2 * h + 1] = uint8_t(s.world.tileHeader[n][h] >> 8);
        }
        std::copy_n(&s.world.tilePixels[size_t(n) * fief::pixelsPerTile], fief::pixelsPerTile, t + 4);
    }
    fief::placePlayerAtStart(v);
    chooseTextColours(s);
}

void writeCell(MasonState& s, int x, int y, const Cell& value) {
    fief_source::setCell(s.world.map, x, y, value);
    if (x == startX && y == startY)
        s.view.actorCarried[0] = value;
    else
        fief_source::setCell(s.view.worldMap, x, y, value);
    if (onPlayfield(x, y)) s.changedCells.set(cellIndex(x, y));  // the ring is never drawn
}

void writeTile(MasonState& s, int n, const uint8_t* pixels) {
    std::copy_n(pixels, fief::pixelsPerTile, &s.world.tilePixels[size_t(n) * fief::pixelsPerTile]);
    // A tile image is its two header words, then its pixels.
    std::copy_n(pixels, fief::pixelsPerTile, platform::bytesOf(s.view.tileImages).data() + fief::tileStart(n) * 2 + 4);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            if (fief_source::cellAt(s.world.map, x, y)[1] == n || (x == startX && y == startY))
                s.changedCells.set(cellIndex(x, y));
}

void writeColour(MasonState& s, int entry, int red, int green, int blue) {
    const int components[3] = {red, green, blue};
    for (int c = 0; c < 3; ++c) {
        s.world.palette[entry + 256 * c] = int16_t(components[c]);
        s.view.worldPalette[entry + 256 * c] = int16_t(components[c]);
    }
    s.changedColours.set(size_t(entry));
    // An edit that makes another colour the brightest or the darkest (as the
    // brightest one made black does) moves the cursor, the block's frame, the
    // actors' numbers and the bar's text to that colour: the map is drawn again.
    if (entry < fief::firstCycled && chooseTextColours(s)) {
        s.changedCells.set();
        s.barDrawnOver = true;
    }
}

void writeItemTile(MasonState& s, int item, int tile) {
    s.world.items[item] = int16_t(tile);
    s.view.itemTable[item] = int16_t(tile);
}

}  // namespace mason
