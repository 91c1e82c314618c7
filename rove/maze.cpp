// The maze and its look: building the random maze, drawing and capturing the
// cell images, the fixed decoration, and the 9 × 9-cell window.
#include "rove/maze.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

namespace rove {

namespace {

using platform::Machine;

using platform::boxKind, platform::filledBoxKind, platform::lineKind, platform::solidStyle;

constexpr int innerFirst = 4, innerLast = 57;  // the random part of the maze
// Scales a random unit to 0..4 after rounding: 0 and 4 get half the share of 1, 2 and 3.
constexpr float cellSpread = 3.9f;

struct Box {
    int16_t x1, y1, x2, y2;
};

struct Line {
    int16_t x1, y1, x2, y2, colour;
};

struct Point {
    int16_t x, y;
};

struct Dot {
    int16_t x, y, colour;
};

// The star: a cross of three nested colours around a bright centre.
constexpr Line starLines[] = {
    {0, 3, 6, 3, 1}, {3, 0, 3, 6, 1}, {1, 3, 5, 3, 9}, {3, 1, 3, 5, 9}, {2, 3, 4, 3, 3}, {3, 2, 3, 4, 3},
};
constexpr Dot starCentre{3, 3, 11};

// Where the stars of the tile are XORed in, before and after its small streak.
constexpr Point tileStars[] = {{10, 2}, {15, 0}, {0, 15}, {3, 10}, {7, 7}, {2, 4}, {9, 11}, {13, 7}};
constexpr Dot tileStreak[] = {{2, 10, 3}, {3, 10, 9}, {4, 10, 1}};
constexpr Point lastTileStar{5, 1};
constexpr Box tileArea{2, 2, 16, 16};

constexpr int16_t frameColour = 14, cornerColour = 2, backgroundColour = 2, black = 0;
constexpr Box viewFrame{4, 5, 185, 186};
constexpr Box infoPanel{200, 39, 315, 108};
// The panels right of the window, in drawing order.
constexpr Box panels[] = {
    {190, 165, 315, 186}, {190, 139, 315, 160}, {190, 113, 315, 134}, {200, 5, 315, 34}, {190, 5, 195, 108}, infoPanel,
};
constexpr Box commandRow{0, 192, 319, 199};

void drawBox(Machine& m, const Box& b, int16_t colour, int kind) {
    m.drawLine(b.x1, b.y1, b.x2, b.y2, colour, solidStyle, kind);
}

void markCorners(Machine& m, const Box& b) {
    m.plotPoint(b.x1, b.y1, cornerColour);
    m.plotPoint(b.x2, b.y1, cornerColour);
    m.plotPoint(b.x1, b.y2, cornerColour);
    m.plotPoint(b.x2, b.y2, cornerColour);
}

void capture(Machine& m, const Box& b, std::span<int16_t> image) { m.captureBlock(b.x1, b.y1, b.x2, b.y2, image, 0); }

// The images of the maze values 0, 1, 2 and of every other value (a wall), in
// that order.
std::array<std::span<const int16_t>, 4> cellImages(const RoveState& s) {
    return {s.emptyImage, s.discImage, s.blueImage, s.wallImage};
}

// Picked by index rather than by branches: the values of a random maze follow
// no pattern that a branch predictor could learn, and a wrong guess a cell
// costs about a tenth of the cell's paste.
size_t imageIndex(int16_t value) { return std::min<size_t>(uint16_t(value), 3); }

}  // namespace

void buildMaze(Machine& m, RoveState& s) {
    s.mazeCells.fill(firstWallValue);
    for (int x = innerFirst; x <= innerLast; ++x) {
        for (int y = innerFirst; y <= innerLast; ++y) {
            const float spread = m.randomUnit() * cellSpread;  // rounded in 32 bits, which decides the halves
            mazeCell(s, x, y) = platform::roundToInteger(spread);
        }
    }
    mazeCell(s, 5, 5) = 0;
}

void buildCellImages(Machine& m, RoveState& s) {
    constexpr Box cell{0, 0, 19, 19};
    constexpr Box walker{0, 0, 8, 8};

    capture(m, cell, s.emptyImage);
    drawBox(m, walker, 15, filledBoxKind);
    capture(m, walker, s.walkerImage);
    m.clearScreen();

    m.drawCircle(10, 10, 8, 3);
    m.floodFill(10, 10, 3, 3);
    capture(m, cell, s.discImage);
    drawBox(m, cell, 1, filledBoxKind);
    capture(m, cell, s.blueImage);
    drawBox(m, {1, 1, 18, 18}, 6, filledBoxKind);
    capture(m, cell, s.wallImage);
    m.clearScreen();

    for (const Line& l : starLines) m.drawLine(l.x1, l.y1, l.x2, l.y2, l.colour, solidStyle, lineKind);
    m.plotPoint(starCentre.x, starCentre.y, starCentre.colour);
    capture(m, {0, 0, 6, 6}, s.starImage);

    for (const Point& p : tileStars) m.pasteBlock(p.x, p.y, s.starImage, 0, platform::pasteXor);
    for (const Dot& d : tileStreak) m.plotPoint(d.x, d.y, d.colour);
    m.pasteBlock(lastTileStar.x, lastTileStar.y, s.starImage, 0, platform::pasteXor);
    capture(m, tileArea, s.starTile);
}

void drawFrames(Machine& m, const RoveState& s) {
    for (int16_t x = 195; x <= 300; x += 15) {
        for (int16_t y = 1; y <= 31; y += 15) m.pasteBlock(x, y, s.starTile, 0, platform::pasteXor);
    }

    drawBox(m, viewFrame, frameColour, boxKind);
    drawBox(m, infoPanel, black, filledBoxKind);
    markCorners(m, viewFrame);
    for (const Box& b : panels) {
        drawBox(m, b, frameColour, boxKind);
        markCorners(m, b);
    }

    m.floodFill(0, 0, backgroundColour, frameColour);
    drawBox(m, commandRow, black, filledBoxKind);
}

void drawView(Machine& m, const RoveState& s) {
    const auto images = cellImages(s);
    for (int i = -viewReach; i <= viewReach; ++i) {
        for (int j = -viewReach; j <= viewReach; ++j) {
            const int16_t value = mazeCell(s, s.viewX + i, s.viewY + j);
            m.pasteBlock(int16_t(viewCentreLeft + cellPixels * i), int16_t(viewCentreTop + cellPixels * j),
                         images[imageIndex(value)], 0, platform::pastePset);
        }
    }
}

}  // namespace rove
