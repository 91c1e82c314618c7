// Points, lines and boxes, the ellipse outline, the boundary fill and the
// graphics viewport, all drawn into the indexed screen.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/machine.h"

namespace platform {

namespace {

constexpr int16_t noColour = -1;  // colour arguments: "the default" or "none"

// Entries the boundary fill may hold in its queue at once (8 bytes each, 1 MiB).
// A fill queues at most two entries for each run it paints, and 320 × 200
// pixels hold at most 32 000 runs; the overhangs sent back come on top. The
// most fragmented pictures tried never hold more than a few hundred at once.
constexpr size_t fillQueueCapacity = size_t(1) << 17;

bool inViewport(const GraphicsState& g, int x, int y) {
    return x >= g.left && x <= g.right && y >= g.top && y <= g.bottom;
}

// One queued stretch of the boundary fill: `length` pixels from `x` on `row`,
// to be carried on to the row above (up) or below (down).
struct FillEntry {
    int16_t x, row, length;
    int8_t direction;  // −1 up, +1 down
};

// The result of paint-right: a run of painted pixels from x0, the limit left
// when it started, and where it stopped.
struct RightRun {
    bool found;
    int x0, length, rem, stop;
    bool changed;
};

struct LeftRun {
    int length;
    bool changed;
};

// The queue-driven boundary fill, one instance per fill. Runs are found and
// painted with the library's byte searches, compares and fills, which go a
// vector at a time: a row costs a few calls instead of a test per pixel.
class BoundaryFill {
public:
    BoundaryFill(IndexedScreen& screen, const GraphicsState& g, uint8_t paint, uint8_t border)
        : screen_(screen),
          g_(g),
          paint_(paint),
          border_(border),
          queue_(std::make_unique_for_overwrite<FillEntry[]>(fillQueueCapacity)) {
        paintRow_.fill(paint);
    }

    void run(int x, int y) {
        if (!inViewport(g_, x, y)) return;
        const RightRun r = paintRight(y, x, 1);
        if (!r.found) return;
        const LeftRun l = paintLeft(y, x);
        const int start = x - l.length, length = l.length + r.length;
        push(start, y, length, +1);
        handle({int16_t(start), int16_t(y), int16_t(length), -1});
        while (count_ > 0) {
            const FillEntry e = queue_[head_];
            head_ = (head_ + 1) % fillQueueCapacity;
            --count_;
            handle(e);
        }
    }

private:
    RightRun paintRight(int y, int x, int limit) {
        uint8_t* line = &screen_[y * screenWidth];
        // Border pixels before the run use up the limit; they are few, so
        // they are stepped over one at a time.
        while (line[x] == border_) {
            if (--limit == 0) return {};
            if (++x > g_.right) return {};
        }
        const int end = g_.right + 1;
        const void* found = std::memchr(line + x, border_, size_t(end - x));
        const int stop = found ? int(static_cast<const uint8_t*>(found) - line) : end;
        // A run that reaches the right edge stops just past it, so that an
        // overhang sent back from it includes the edge column.
        return {true, x, stop - x, limit, stop, paintRun(line + x, stop - x)};
    }

    LeftRun paintLeft(int y, int x0) {
        uint8_t* line = &screen_[y * screenWidth];
        if (x0 <= g_.left) return {0, false};
        const void* found = memrchr(line + g_.left, border_, size_t(x0 - g_.left));
        const int first = found ? int(static_cast<const uint8_t*>(found) - line) + 1 : g_.left;
        return {x0 - first, paintRun(line + first, x0 - first)};
    }

    // Paints length pixels from at; tells whether any of them was not
    // already of the paint colour. The first pixel mostly tells at once.
    bool paintRun(uint8_t* at, int length) {
        if (length == 0) return false;
        if (at[0] == paint_ && std::memcmp(at, paintRow_.data(), size_t(length)) == 0) return false;
        std::memset(at, paint_, size_t(length));
        return true;
    }

    void handle(const FillEntry& e) {
        const int y = e.row + e.direction, d = e.direction;
        if (y < g_.top || y > g_.bottom) return;
        RightRun r = paintRight(y, e.x, e.length);
        if (!r.found) return;
        const LeftRun l = paintLeft(y, r.x0);
        if (l.changed && l.length > 1) push(r.x0 - l.length, y, l.length, -d);
        if (l.changed || r.changed) push(r.x0 - l.length, y, l.length + r.length, d);
        int rem = r.rem - r.length, stop = r.stop;
        while (rem > 0) {
            r = paintRight(y, stop, rem);
            if (!r.found) return;
            if (r.changed) push(r.x0, y, r.length, d);
            rem = r.rem - r.length;
            stop = r.stop;
        }
        if (rem < -1) {
            const int k = -rem - 1;
            push(stop - k, y, k, -d);
        }
    }

    void push(int x, int row, int length, int direction) {
        if (count_ == fillQueueCapacity) fail(msg::outOfMemory);
        queue_[(head_ + count_) % fillQueueCapacity] = {int16_t(x), int16_t(row), int16_t(length), int8_t(direction)};
        ++count_;
    }

    IndexedScreen& screen_;
    const GraphicsState& g_;
    const uint8_t paint_, border_;
    std::array<uint8_t, screenWidth> paintRow_;  // what a painted run looks like, to compare runs against
    std::unique_ptr<FillEntry[]> queue_;
    size_t head_ = 0, count_ = 0;
};

}  // namespace

// A colour argument becomes the current drawing colour; −1 stands for the
// foreground colour.
uint8_t Machine::takeColour(int16_t colour) {
    graphics.drawColour = colour == noColour ? text.colour : uint8_t(colour);
    return graphics.drawColour;
}

void Machine::plotClipped(int x, int y, uint8_t colour) {
    if (!inViewport(graphics, x, y)) return;
    screen[y * screenWidth + x] = colour;
    pictureChanged = true;
}

// Every pixel between the two corners, both inclusive, inside the viewport.
void Machine::fillClipped(int x1, int y1, int x2, int y2, uint8_t colour) {
    const GraphicsState& g = graphics;
    const int left = std::max(std::min(x1, x2), g.left), right = std::min(std::max(x1, x2), g.right);
    const int top = std::max(std::min(y1, y2), g.top), bottom = std::min(std::max(y1, y2), g.bottom);
    if (left > right || top > bottom) return;
    for (int y = top; y <= bottom; ++y) std::fill_n(&screen[y * screenWidth + left], right - left + 1, colour);
    pictureChanged = true;
}

// Bresenham's line from the first point to the second, both included.
void Machine::sloping(int x1, int y1, int x2, int y2, uint8_t colour) {
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1, stepY = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        plotClipped(x1, y1, colour);
        if (x1 == x2 && y1 == y2) return;
        const int twice = 2 * error;
        if (twice >= dy) error += dy, x1 += stepX;
        if (twice <= dx) error += dx, y1 += stepY;
    }
}

void Machine::plotPoint(int16_t x, int16_t y, int16_t colour) {
    const int sx = x + graphics.originX, sy = y + graphics.originY;
    plotClipped(sx, sy, takeColour(colour));
    graphics.lastX = int16_t(sx);
    graphics.lastY = int16_t(sy);
}

int16_t Machine::readPoint(int16_t x, int16_t y) const {
    const int sx = x + graphics.originX, sy = y + graphics.originY;
    return inViewport(graphics, sx, sy) ? screen[sy * screenWidth + sx] : int16_t(-1);
}

void Machine::drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour, int16_t style, int kind) {
    // Only solid lines are drawn; other line patterns are refused.
    if (kind < lineKind || kind > filledBoxKind || style != solidStyle) fail(msg::illegalFunctionCall);
    const uint8_t c = takeColour(colour);
    const int sx1 = x1 + graphics.originX, sy1 = y1 + graphics.originY;
    const int sx2 = x2 + graphics.originX, sy2 = y2 + graphics.originY;
    switch (kind) {
        case lineKind: lineBetween(sx1, sy1, sx2, sy2); break;
        case boxKind:
            fillClipped(sx1, sy1, sx2, sy1, c);
            fillClipped(sx1, sy2, sx2, sy2, c);
            fillClipped(sx1, sy1, sx1, sy2, c);
            fillClipped(sx2, sy1, sx2, sy2, c);
            break;
        case filledBoxKind: fillClipped(sx1, sy1, sx2, sy2, c); break;
    }
    graphics.lastX = int16_t(sx2);
    graphics.lastY = int16_t(sy2);
}

void Machine::lineBetween(int x1, int y1, int x2, int y2) {
    if (x1 == x2 || y1 == y2)
        fillClipped(x1, y1, x2, y2, graphics.drawColour);
    else
        sloping(x1, y1, x2, y2, graphics.drawColour);
}

void Machine::drawCircle(int16_t x, int16_t y, float radius, int16_t colour) {
    if (!(radius >= 0)) fail(msg::illegalFunctionCall);  // NaN too
    const int r = roundToInteger(radius);                // "Overflow" from 32767.5 up
    const uint8_t c = takeColour(colour);
    const int cx = x + graphics.originX, cy = y + graphics.originY;
    // Rows are squeezed to 213/256 of the columns: the pixels are taller than wide.
    auto squeeze = [](int v) { return (213 * v + 128) / 256; };
    int px = 0, py = r, d = 1 - r;
    for (;;) {
        const int sy = squeeze(py), sx = squeeze(px);
        for (int signX : {1, -1})
            for (int signY : {1, -1}) {
                plotClipped(cx + signX * px, cy + signY * sy, c);
                plotClipped(cx + signX * py, cy + signY * sx, c);
            }
        if (px >= py) break;
        if (d >= 0) d -= 2 * py - 2, --py;
        d += 2 * px + 3, ++px;
    }
    graphics.lastX = int16_t(cx);
    graphics.lastY = int16_t(cy);
}

void Machine::floodFill(int16_t x, int16_t y, int16_t paintColour, int16_t borderColour) {
    const uint8_t paint = takeColour(paintColour);
    const uint8_t border = borderColour == noColour ? paint : uint8_t(borderColour);
    fillFrom(x + graphics.originX, y + graphics.originY, paint, border);
}

void Machine::fillFrom(int x, int y, uint8_t paint, uint8_t border) {
    BoundaryFill(screen, graphics, paint, border).run(x, y);
    pictureChanged = true;
}

void Machine::setViewport(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t fillColour, int16_t borderColour,
                          int16_t absolute) {
    // A viewport is never filled or framed when it is set.
    if (fillColour != noColour || borderColour != noColour) fail(msg::illegalFunctionCall);
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (left == right || top == bottom || left < 0 || right >= screenWidth || top < 0 || bottom >= screenHeight)
        fail(msg::illegalFunctionCall);
    GraphicsState& g = graphics;
    g.left = left, g.top = top, g.right = right, g.bottom = bottom;
    g.viewportSet = true;
    g.originX = absolute == 0 ? left : 0;
    g.originY = absolute == 0 ? top : 0;
    g.lastX = int16_t(left + (right - left + 1) / 2);
    g.lastY = int16_t(top + (bottom - top + 1) / 2);
}

void Machine::resetViewport() {
    GraphicsState& g = graphics;
    g.left = 0, g.top = 0, g.right = screenWidth - 1, g.bottom = screenHeight - 1;
    g.viewportSet = false;
    g.originX = 0, g.originY = 0;
    g.lastX = 160, g.lastY = 100;
}

}  // namespace platform
