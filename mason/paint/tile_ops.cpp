/*
 * Makes changed copies of one tile's pixels for the painter: two mirrorings, a quarter turn and a
 * flood fill. The tile passed in stays as it was, and storing the result is left to the caller.
 */
#include "mason/paint/tile_ops.h"

namespace mason {

namespace {

uint8_t at(const TilePixels& t, int x, int y) { return t[size_t(y * tileSide + x)]; }

}  // namespace

TilePixels flippedAcross(const TilePixels& t) {
    TilePixels out;
    for (int y = 0; y < tileSide; ++y)
        for (int x = 0; x < tileSide; ++x) pixelAt(out, x, y) = at(t, tileSide - 1 - x, y);
    return out;
}

TilePixels flippedDown(const TilePixels& t) {
    TilePixels out;
    for (int y = 0; y < tileSide; ++y)
        for (int x = 0; x < tileSide; ++x) pixelAt(out, x, y) = at(t, x, tileSide - 1 - y);
    return out;
}

// Pixel (0, 9), the bottom left, lands at (0, 0), and (0, 0) lands at (9, 0).
TilePixels rotatedQuarter(const TilePixels& t) {
    TilePixels out;
    // The left column, read bottom up, becomes the top row.
    for (int y = 0; y < tileSide; ++y)
        for (int x = 0; x < tileSide; ++x) pixelAt(out, x, y) = at(t, y, tileSide - 1 - x);
    return out;
}

TilePixels filledFrom(const TilePixels& t, int x, int y, uint8_t colour) {
    TilePixels out = t;
    const uint8_t from = at(t, x, y);
    // Without this return a painted pixel would still match `from`, be pushed again and overrun
    // the stack.
    if (from == colour) return out;
    // Pixels are painted as they are pushed, so none is pushed twice.
    std::array<int8_t, 2 * fief::pixelsPerTile> stack;
    int top = 0;
    auto visit = [&](int px, int py) {
        if (px < 0 || py < 0 || px >= tileSide || py >= tileSide || at(out, px, py) != from) return;
        pixelAt(out, px, py) = colour;
        stack[size_t(top++)] = int8_t(px);
        stack[size_t(top++)] = int8_t(py);
    };
    visit(x, y);
    while (top > 0) {
        // The pair comes off in the reverse of the order visit pushed it, y before x.
        const int py = stack[size_t(--top)], px = stack[size_t(--top)];
        visit(px - 1, py);
        visit(px + 1, py);
        visit(px, py - 1);
        visit(px, py + 1);
    }
    return out;
}

}  // namespace mason
