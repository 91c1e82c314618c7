// The machine's construction and its meeting points with the host: keys and
// pointer events coming in, the key poll, and machine time running on.
#include "platform/machine.h"

#include "platform/keys.h"

namespace platform {

Machine::Machine(Host& h, std::string module) : moduleName(std::move(module)), host(h) {}

void Machine::pressKey(const KeyString& key) { keyboard.queue.push(key); }

void Machine::pressFunctionKey(int n) {
    const Text& text = keyboard.functionKeys[n - 1];
    if (text.empty()) {
        pressKey(keys::extendedKey(keys::functionKeyScan(n)));
        return;
    }
    for (char c : text) pressKey(Text(1, c));
}

void Machine::queuePointer(const PointerEvent& event) {
    if (pointerTaken) pointer.push(event);
}

std::optional<PointerEvent> Machine::pollPointer() {
    if (pointer.empty()) return std::nullopt;
    const PointerEvent event = pointer.pop();
    host.pointerTaken(*this, event);
    return event;
}

KeyString Machine::pollKey() {
    if (keyboard.queue.empty()) host.keyWanted(*this);
    if (keyboard.queue.empty()) {
        passTime(emptyPollNs);
        return {};
    }
    return keyboard.queue.pop();
}

void Machine::waitForKey() {
    for (;;) {
        if (keyboard.queue.empty()) host.keyWanted(*this);
        pointer.clear();
        if (!keyboard.queue.empty()) return;
        passTime(emptyPollNs);
    }
}

void Machine::countLoop(int64_t iterations) {
    if (iterations > 0) passTime(iterations * iterationNs);
}

// The host hears of the frame's end also when nothing is left of its period:
// the frame's picture is complete there.
void Machine::paceFrame() {
    const int64_t due = frameStartNs + framePeriodNs;
    frameEnding = true;
    passTime(machineTimeNs < due ? due - machineTimeNs : 0);
    frameEnding = false;
    frameStartNs = machineTimeNs;
}

void Machine::passTime(int64_t ns) {
    machineTimeNs += ns;
    host.timePassed(*this);
}

}  // namespace platform
