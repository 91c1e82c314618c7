// The game itself: start-up in its order, and one frame in its eight steps
// with the key table and the player's column of the cell kinds.
#include "fief/frame_loop.h"

#include <array>
#include <string>

#include "fief/author_notes.h"
#include "fief/palette.h"
#include "fief/pause_screen.h"
#include "fief/playfield.h"
#include "fief/push_row.h"
#include "fief/script_machine.h"
#include "fief/shots.h"
#include "fief/world.h"
#include "fief/world_files.h"
#include "platform/keys.h"

namespace fief {

namespace {

constexpr int colourEntries = 256;

// --- the key table

enum class KeyAction { step, fire, stop, pause };

struct KeyEntry {
    int scanCode;    // a two-byte key: byte 0, then this code; -1 for a one-character key
    char character;  // the one-character key
    int16_t dx, dy;
    KeyAction action;
};

constexpr std::array<KeyEntry, 11> keyTable{{
    {platform::keys::cursorUp, 0, 0, -1, KeyAction::step},
    {platform::keys::cursorDown, 0, 0, 1, KeyAction::step},
    {platform::keys::cursorLeft, 0, -1, 0, KeyAction::step},
    {platform::keys::cursorRight, 0, 1, 0, KeyAction::step},
    {-1, '8', 0, -1, KeyAction::fire},
    {-1, '2', 0, 1, KeyAction::fire},
    {-1, '4', -1, 0, KeyAction::fire},
    {-1, '6', 1, 0, KeyAction::fire},
    {-1, platform::keys::escape, 0, 0, KeyAction::stop},
    {-1, 'p', 0, 0, KeyAction::pause},  // before 'P': the one a pad's Start gives
    {-1, 'P', 0, 0, KeyAction::pause},
}};

bool matches(const KeyEntry& entry, const platform::KeyString& key) {
    if (entry.scanCode >= 0) return platform::keys::scanCodeOf(key) == entry.scanCode;
    return key == platform::keys::characterKey(entry.character);
}

// Frame step 1: one key, and what the key table makes of it.
void readKey(platform::Machine& m, FiefState& s) {
    s.key = m.pollKey();
    s.stepDx = 0;
    s.stepDy = 0;
    if (s.key.empty()) return;
    for (const KeyEntry& entry : keyTable) {
        if (!matches(entry, s.key)) continue;
        s.stepDx = entry.dx;
        s.stepDy = entry.dy;
        switch (entry.action) {
            case KeyAction::step: break;
            case KeyAction::fire: fireShot(m, s); break;
            case KeyAction::stop: m.stopProgram();
            case KeyAction::pause: runPauseScreen(m, s); break;
        }
        return;
    }
}

// Frame step 2: the movement the previous frame left.
void applyCarriedMovement(FiefState& s) {
    switch (s.moveState) {
        case conveyorX:
            if (s.stepDy == 0) s.stepDx = s.momentumDx;
            break;
        case conveyorY:
            if (s.stepDx == 0) s.stepDy = s.momentumDy;
            break;
        case sliding:
            s.stepDx = s.momentumDx;
            s.stepDy = s.momentumDy;
            break;
        default: break;
    }
    s.moveState = none;
    s.momentumDx = 0;
    s.momentumDy = 0;
}

// Frame step 3: the cell the step leads to; the player is lifted off the map.
void findTarget(FiefState& s) {
    auto describe = [&] {
        return std::string(mapFileName) + ": the player's step (" + std::to_string(s.stepDx) + ", " +
               std::to_string(s.stepDy) + ") from cell " + cellText(s.actorX[0], s.actorY[0]);
    };
    s.targetX = checked16(s.actorX[0] + s.stepDx, describe);
    s.targetY = checked16(s.actorY[0] + s.stepDy, describe);
    swapActorCell(s, 0);
}

void block(FiefState& s) {
    s.stepDx = 0;
    s.stepDy = 0;
}

// Frame step 4: the player's column of the cell kinds, applied while the
// player is lifted, so the cell it enters already holds its new values.
void applyCellEffect(platform::Machine& m, FiefState& s) {
    const int x = s.targetX, y = s.targetY;
    int16_t& kind = cellKind(s, x, y);
    int16_t& tile = mapValue(s, tilePlane, x, y);
    int16_t& argA = mapValue(s, argAPlane, x, y);
    int16_t& argB = mapValue(s, argBPlane, x, y);
    s.targetKind = kind;
    switch (s.targetKind) {
        case slide:
            if (s.stepDx != 0 || s.stepDy != 0) {
                s.moveState = sliding;
                s.momentumDx = s.stepDx;
                s.momentumDy = s.stepDy;
            }
            break;
        case conveyor:
            if (argA != 0) {
                s.moveState = conveyorX;
                s.momentumDx = argA;
            } else {
                s.moveState = conveyorY;
                s.momentumDy = argB;
            }
            break;
        case transform:
            kind = argA;
            tile = argB;
            argA = 0;
            argB = 0;
            break;
        case pickup: {
            int16_t& count = itemCounter(s, argA);
            count = checked16(count + 1, [&] {
                return std::string(mapFileName) + ": item counter " + std::to_string(uint8_t(argA)) +
                       ", raised by the pickup at " + cellText(x, y) + ",";
            });
            kind = floor;
            tile = argB;
            break;
        }
        case portal:
            if (argA < exitPortal) {
                if (cellKind(s, argA, argB) < barrier) {
                    s.stepDx = int16_t(argA - s.actorX[0]);
                    s.stepDy = int16_t(argB - s.actorY[0]);
                }
            } else if (argA > exitPortal) {
                s.exitRequested = 1;
            }
            break;
        case barrier:
        case breakable:
        case wall: block(s); break;
        case pushable: pushRow(m, s); break;
        case lock: {
            int16_t& count = itemCounter(s, argA);
            if (count <= 0) return block(s);
            --count;
            if (uint8_t(argA) == s.itemCount[readiedItem] && count < 1) s.itemCount[readiedItem] = 0;
            kind = floor;
            tile = argB;
            break;
        }
        case actor:
            block(s);
            signalCell(s, x, y, 1);
            break;
        default: break;
    }
}

// Frame step 5: the player onto its new cell, or back onto its own. The step
// leads to the target or to a portal's destination, both map cells.
void movePlayer(platform::Machine& m, FiefState& s) {
    if (s.stepDx == 0 && s.stepDy == 0) return swapActorCell(s, 0);
    moveLifted(m, s, 0, s.actorX[0] + s.stepDx, s.actorY[0] + s.stepDy);
}

}  // namespace

void startFief(platform::Machine& m, FiefState& s) {
    m.seedRandom(m.clockSeconds());
    loadWorld(m, s);
    placePlayerAtStart(s);
    registerActors(s);
    m.setScreenMode(platform::graphicsMode);
    m.clearScreen();
    m.setTextColour(gameColour);
    for (int n = 0; n < colourEntries; ++n) {
        m.dacWrite(platform::dacWriteIndexPort, uint8_t(n));
        for (int c = 0; c < 3; ++c) m.dacWrite(platform::dacDataPort, 0);
    }
    drawPlayfield(m, s);
    fadeIn(m, s);
}

void runFrame(platform::Machine& m, FiefState& s) {
    readKey(m, s);
    applyCarriedMovement(s);
    findTarget(s);
    applyCellEffect(m, s);
    movePlayer(m, s);
    moveShots(m, s);
    runActors(m, s);
    cyclePalette(m, s);
}

// Below the frame's steps: a report's address comes from its line (platform/error.h), so
// theirs stay as they were.
namespace {

// The key of the table's first entry for `action` in the direction (dx, dy).
platform::KeyString keyFor(KeyAction action, int dx, int dy) {
    for (const KeyEntry& entry : keyTable)
        if (entry.action == action && entry.dx == dx && entry.dy == dy)
            return entry.scanCode >= 0 ? platform::keys::extendedKey(uint8_t(entry.scanCode))
                                       : platform::keys::characterKey(entry.character);
    return {};
}

}  // namespace

platform::PadKeyTable padKeys() {
    using platform::PadButton;
    platform::PadKeyTable table;
    const struct {
        PadButton button;
        KeyAction action;
        int dx, dy;
    } buttons[] = {
        {PadButton::up, KeyAction::step, 0, -1},       {PadButton::down, KeyAction::step, 0, 1},
        {PadButton::left, KeyAction::step, -1, 0},     {PadButton::right, KeyAction::step, 1, 0},
        {PadButton::top, KeyAction::fire, 0, -1},      {PadButton::bottom, KeyAction::fire, 0, 1},
        {PadButton::leftFace, KeyAction::fire, -1, 0}, {PadButton::rightFace, KeyAction::fire, 1, 0},
        {PadButton::start, KeyAction::pause, 0, 0},    {PadButton::back, KeyAction::stop, 0, 0},
    };
    for (const auto& b : buttons) table[int(b.button)] = keyFor(b.action, b.dx, b.dy);
    return table;
}

}  // namespace fief
