// The boundary fill against a model that follows its algorithm pixel by pixel:
// the machine scans and paints whole runs at a time, and must leave exactly
// the picture the model leaves, on noise screens, in random viewports.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <vector>

#include "support/test_host.h"

namespace {

constexpr int width = 320, height = 200;

struct Viewport {
    int left, top, right, bottom;
};

// The fill as its description reads: paint-right, paint-left, a queue of
// stretches handed on up and down, one pixel at a time.
class ModelFill {
public:
    ModelFill(platform::IndexedScreen& screen, Viewport v, uint8_t paint, uint8_t border)
        : s_(screen), v_(v), paint_(paint), border_(border) {}

    void run(int x, int y) {
        if (x < v_.left || x > v_.right || y < v_.top || y > v_.bottom) return;
        const Right r = paintRight(y, x, 1);
        if (!r.found) return;
        const Left l = paintLeft(y, x);
        const int start = x - l.n, length = l.n + r.n;
        queue_.push_back({start, y, length, +1});
        handle({start, y, length, -1});
        while (!queue_.empty()) {
            const Entry e = queue_.front();
            queue_.pop_front();
            handle(e);
        }
    }

private:
    struct Entry {
        int x, row, length, direction;
    };
    struct Right {
        bool found = false;
        int x0 = 0, n = 0, rem = 0, stop = 0;
        bool changed = false;
    };
    struct Left {
        int n = 0;
        bool changed = false;
    };

    uint8_t& at(int x, int y) { return s_[y * width + x]; }

    Right paintRight(int y, int x, int limit) {
        while (at(x, y) == border_) {
            if (--limit == 0) return {};
            if (++x > v_.right) return {};
        }
        Right r;
        r.found = true, r.x0 = x, r.rem = limit;
        for (; x <= v_.right && at(x, y) != border_; ++x) {
            if (at(x, y) != paint_) r.changed = true;
            at(x, y) = paint_;
        }
        r.n = x - r.x0;
        r.stop = x;  // just past the right edge when the run reaches it
        return r;
    }

    Left paintLeft(int y, int x0) {
        Left l;
        for (int x = x0 - 1; x >= v_.left && at(x, y) != border_; --x, ++l.n) {
            if (at(x, y) != paint_) l.changed = true;
            at(x, y) = paint_;
        }
        return l;
    }

    void handle(const Entry& e) {
        const int y = e.row + e.direction, d = e.direction;
        if (y < v_.top || y > v_.bottom) return;
        Right r = paintRight(y, e.x, e.length);
        if (!r.found) return;
        const Left l = paintLeft(y, r.x0);
        if (l.changed && l.n > 1) queue_.push_back({r.x0 - l.n, y, l.n, -d});
        if (l.changed || r.changed) queue_.push_back({r.x0 - l.n, y, l.n + r.n, d});
        int rem = r.rem - r.n, stop = r.stop;
        while (rem > 0) {
            r = paintRight(y, stop, rem);
            if (!r.found) return;
            if (r.changed) queue_.push_back({r.x0, y, r.n, d});
            rem = r.rem - r.n;
            stop = r.stop;
        }
        if (rem < -1) {
            const int k = -rem - 1;
            queue_.push_back({stop - k, y, k, -d});
        }
    }

    platform::IndexedScreen& s_;
    const Viewport v_;
    const uint8_t paint_, border_;
    std::deque<Entry> queue_;
};

// A whole-screen image block: the picture is put on the machine by a paste.
std::vector<int16_t> blockOf(const platform::IndexedScreen& picture) {
    std::vector<int16_t> table(platform::blockWords(width, height));
    auto* bytes = reinterpret_cast<uint8_t*>(table.data());
    bytes[0] = uint8_t(8 * width), bytes[1] = uint8_t(8 * width >> 8), bytes[2] = uint8_t(height);
    std::copy(picture.begin(), picture.end(), bytes + 4);
    return table;
}

// Noise of a few colours, the border among them at the given share, so that
// regions, holes and pixels already of the paint colour all occur.
platform::IndexedScreen noise(std::mt19937& random, double borderShare, uint8_t paint, uint8_t border) {
    std::bernoulli_distribution isBorder(borderShare);
    const uint8_t others[] = {paint, uint8_t(paint + 1), uint8_t(border + 2)};
    platform::IndexedScreen picture;
    for (auto& p : picture) p = isBorder(random) ? border : others[random() % 3];
    return picture;
}

// Long runs: horizontal and vertical bars of border over a plain picture, so
// that the scans cross whole rows, meet the edges and skip long border runs.
platform::IndexedScreen bars(std::mt19937& random, uint8_t paint, uint8_t border) {
    platform::IndexedScreen picture;
    picture.fill(random() % 2 ? paint : uint8_t(paint + 1));
    for (int n = 0; n < 30; ++n) {
        const int at = int(random() % 320), from = int(random() % 320), length = int(random() % 200);
        for (int i = from; i < std::min(from + length, 320); ++i) {
            if (n % 2 == 0 && at < height) picture[at * width + i] = border;
            if (n % 2 == 1 && i < height) picture[i * width + at] = border;
        }
    }
    return picture;
}

TEST(FloodFill, PaintsWhatTheModelPaintsOnRandomScreensAndViewports) {
    std::mt19937 random(20261223);
    testing_support::ScreenFixture f;
    for (int round = 0; round < 600; ++round) {
        const uint8_t paint = uint8_t(random() % 4), border = uint8_t(4 + random() % 4);
        // A border of −1 is the paint colour itself.
        const bool borderIsPaint = round % 7 == 0;
        const uint8_t b = borderIsPaint ? paint : border;
        const double share = std::uniform_real_distribution<double>(0.0, 0.55)(random);
        const platform::IndexedScreen picture =
            round % 5 == 4 ? bars(random, paint, b) : noise(random, share, paint, b);

        f.m.setScreenMode(platform::graphicsMode);
        f.m.pasteBlock(0, 0, blockOf(picture), 0, platform::pastePset);
        Viewport v{0, 0, width - 1, height - 1};
        int originX = 0, originY = 0;  // a relative viewport moves the origin to its corner
        if (round % 3 != 0) {
            const int x1 = int(random() % width), x2 = int(random() % width);
            const int y1 = int(random() % height), y2 = int(random() % height);
            if (x1 != x2 && y1 != y2) {
                const bool relative = round % 2 == 0;
                f.m.setViewport(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), -1, -1, relative ? 0 : 1);
                v = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
                if (relative) originX = v.left, originY = v.top;
            }
        }
        // Mostly inside the viewport, sometimes just outside it.
        const int x = std::uniform_int_distribution<int>(v.left - 2, v.right + 2)(random);
        const int y = std::uniform_int_distribution<int>(v.top - 2, v.bottom + 2)(random);

        platform::IndexedScreen expected = picture;
        ModelFill(expected, v, paint, b).run(x, y);
        f.m.floodFill(int16_t(x - originX), int16_t(y - originY), paint, borderIsPaint ? int16_t(-1) : int16_t(border));
        ASSERT_EQ(f.m.picture(), expected) << "round " << round << ": fill from " << x << "," << y << " in " << v.left
                                           << "," << v.top << ".." << v.right << "," << v.bottom;
    }
}

}  // namespace
