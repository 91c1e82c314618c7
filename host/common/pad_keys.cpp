// The pad's buttons as the running program's keys, and its held directions.
#include "host/common/pad_keys.h"

#include "platform/host_access.h"

namespace host {

namespace {

// A stick counts as pushed past this much of its travel, and as let go below
// the lower mark: a stick resting near the line does not flicker.
constexpr int stickPushed = 16000;
// With the marks apart, a stick pushed to 16000 stays held when it drops to 12000 and is let go
// only below 8000.
constexpr int stickLetGo = 8000;

// A held direction comes again as a held key does on a PC: after a pause,
// then steadily.
constexpr int64_t repeatDelayNs = 400'000'000;
constexpr int64_t repeatIntervalNs = 80'000'000;

// Relies on the four directions standing first in PadButton. Their values also index stickHeld_,
// which has just four entries.
bool isDirection(PadButton b) { return int(b) <= int(PadButton::right); }

const platform::KeyString& padKey(PadButton button, const platform::Machine& m) {
    return platform::HostAccess::padKey(m, button);
}

}  // namespace

std::optional<PadButton> standardPadButton(int index) {
    // 0 bottom, 1 right, 2 left, 3 top, 8 back, 9 start, 12 … 15 the d-pad up, down, left, right.
    switch (index) {
        case 0: return PadButton::bottom;
        case 1: return PadButton::rightFace;
        case 2: return PadButton::leftFace;
        case 3: return PadButton::top;
        case 8: return PadButton::back;
        case 9: return PadButton::start;
        case 12: return PadButton::up;
        case 13: return PadButton::down;
        case 14: return PadButton::left;
        case 15: return PadButton::right;
        default: return std::nullopt;
    }
}

void PadKeys::buttonDown(PadButton button, int64_t nowNs, platform::Machine& m) {
    const bool wasHeld = buttonHeld_[int(button)];
    buttonHeld_[int(button)] = true;
    if (wasHeld) return;
    if (isDirection(button)) return press(button, nowNs, m);
    const platform::KeyString key = padKey(button, m);
    if (!key.empty()) m.pressKey(key);
}

void PadKeys::buttonUp(PadButton button) {
    buttonHeld_[int(button)] = false;
    // Pad and stick can hold the same direction, and the repeat ends when both have let go.
    // repeating_ is -1 to 3, so for the other buttons the first test fails and stickHeld_ is not
    // read out of range.
    if (int(button) == repeating_ && !stickHeld_[repeating_]) repeating_ = -1;
}

void PadKeys::stickMoved(int axis, int value, int64_t nowNs, platform::Machine& m) {
    if (axis != 0 && axis != 1) return;
    const PadButton negative = axis == 0 ? PadButton::left : PadButton::up;
    const PadButton positive = axis == 0 ? PadButton::right : PadButton::down;
    for (PadButton d : {negative, positive}) {
        // The sign is turned so that both directions are measured as a positive push: at -20000
        // across, left sees 20000 and right -20000.
        const int along = d == negative ? -value : value;
        bool& held = stickHeld_[int(d)];
        if (!held && along >= stickPushed) {
            held = true;
            if (!buttonHeld_[int(d)]) press(d, nowNs, m);
        } else if (held && along < stickLetGo) {
            held = false;
            // When the stick swings from right to left in one reading, left is pressed first and
            // becomes the repeating direction, so letting go of right here does not stop it.
            if (int(d) == repeating_ && !buttonHeld_[int(d)]) repeating_ = -1;
        }
    }
}

void PadKeys::keyWanted(int64_t nowNs, platform::Machine& m) {
    if (repeating_ < 0 || nowNs < nextRepeatNs_ || platform::HostAccess::keysWaiting(m)) return;
    m.pressKey(padKey(PadButton(repeating_), m));
    nextRepeatNs_ = nowNs + repeatIntervalNs;
}

void PadKeys::releaseAll() {
    // Forgetting the last reading makes buttons still down at the next padRead count as newly
    // pressed.
    lastButtons_ = 0;
    buttonHeld_ = {};
    stickHeld_ = {};
    repeating_ = -1;
}

void PadKeys::padRead(uint32_t standardButtons, int stickX, int stickY, int64_t nowNs, platform::Machine& m) {
    // Bits that differ from the last reading: with button 12 held before and 12 and 0 down now,
    // only bit 0 is set and only bottom is pressed.
    const uint32_t changed = standardButtons ^ lastButtons_;
    lastButtons_ = standardButtons;
    for (int i = 0; i < 32; ++i) {
        const std::optional<PadButton> button = standardPadButton(i);
        if (!button || !(changed >> i & 1)) continue;
        if (standardButtons >> i & 1)
            buttonDown(*button, nowNs, m);
        else
            buttonUp(*button);
    }
    // The stick is passed on at every reading, since stickMoved itself acts only when a mark is
    // crossed.
    stickMoved(0, stickX, nowNs, m);
    stickMoved(1, stickY, nowNs, m);
}

void PadKeys::press(PadButton direction, int64_t nowNs, platform::Machine& m) {
    const platform::KeyString& key = padKey(direction, m);
    repeating_ = key.empty() ? -1 : int(direction);  // a program may leave a direction unused
    if (key.empty()) return;
    m.pressKey(key);
    nextRepeatNs_ = nowNs + repeatDelayNs;
}

}  // namespace host
