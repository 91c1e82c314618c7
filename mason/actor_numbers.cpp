// fief numbers the actor cells once, scanning the playfield column by column,
// and the player's start cell takes a number of its own in that scan: its own
// registration, run on a copy of the map, is the one rule.
#include "mason/actor_numbers.h"

#include "fief/world.h"
#include "mason/screen_draw.h"
#include "mason/small_glyphs.h"
#include "mason/status_bar.h"

namespace mason {

void numberActors(MasonState& s) {
    fief::FiefState& f = *s.numbering;
    f.worldMap = s.world.map;
    fief::placePlayerAtStart(f);
    fief::registerActors(f);
    std::array<uint8_t, playfieldCells> numbers{};
    for (int n = 1; n <= f.actorCount; ++n) numbers[size_t(cellIndex(f.actorX[n], f.actorY[n]))] = uint8_t(n);
    for (int i = 0; i < playfieldCells; ++i)
        if (numbers[size_t(i)] != s.actorNumbers[size_t(i)]) s.changedCells.set(size_t(i));
    s.actorNumbers = numbers;
}

void drawActorNumbers(platform::Machine& m, const MasonState& s) {
    for (int i = 0; i < playfieldCells; ++i) {
        const int n = s.actorNumbers[size_t(i)], x = i % columns, y = i / columns;
        if (n == 0 || statusBarCovers(s.barRow, y)) continue;
        const char digits[2] = {char(n >= 10 ? '0' + n / 10 : '0' + n), char('0' + n % 10)};
        const int count = n >= 10 ? 2 : 1, left = x * fief::cellPixels, top = y * fief::cellPixels;
        box(m, left, top, left + count * smallWidth, top + smallHeight, s.darkColour, platform::filledBoxKind);
        for (int d = 0; d < count; ++d)
            for (int row = 0; row < smallHeight; ++row)
                for (int column = 0; column < smallWidth; ++column)
                    if (smallGlyphs[uint8_t(digits[d])][row] & (0x80 >> column))
                        m.plotPoint(int16_t(left + 1 + d * smallWidth + column), int16_t(top + 1 + row),
                                    s.brightColour);
    }
}

void toggleActorNumbers(MasonState& s) {
    s.numbersShown = !s.numbersShown;
    if (s.numbersShown) return numberActors(s);
    for (int i = 0; i < playfieldCells; ++i)
        if (s.actorNumbers[size_t(i)]) s.changedCells.set(size_t(i));
    s.actorNumbers.fill(0);
}

}  // namespace mason
