// The order in which a key script's steps reach the machine.
#include "host/common/key_feeder.h"

#include <utility>

#include "platform/host_access.h"

namespace host {

namespace {

constexpr size_t clipboardRoom = 1 << 20;

}  // namespace

KeyFeeder::KeyFeeder(KeyScript script, int idleAfterScript)
    : script_(std::move(script)), idleAfterScript_(idleAfterScript) {
    clipboard_.reserve(clipboardRoom);
}

bool KeyFeeder::feed(platform::Machine& m, const std::function<void(const std::string&)>& shot) {
    if (idleLeft_ > 0) {
        --idleLeft_;
        return true;
    }
    while (next_ < script_.size()) {
        const ScriptStep& step = script_[next_++];
        switch (step.kind) {
            case ScriptStep::shot: shot(step.name); continue;
            case ScriptStep::clock: continue;
            case ScriptStep::clipboard: clipboard_.assign(step.name); continue;
            case ScriptStep::key: m.pressKey(step.keyString); return true;
            case ScriptStep::functionKey: m.pressFunctionKey(step.count); return true;
            case ScriptStep::idle: idleLeft_ = step.count - 1; return true;
            // A program that does not read the pointer runs as if these
            // steps were not there: they take none of its polls.
            case ScriptStep::pointer:
                if (!platform::HostAccess::takesPointer(m)) continue;
                m.queuePointer(step.event);
                return true;
        }
    }
    if (idleAfterScript_ <= 0) return false;
    --idleAfterScript_;
    return true;
}

double KeyFeeder::readClock(double otherwise) {
    while (nextClock_ < script_.size() && script_.kindAt(nextClock_) != ScriptStep::clock) ++nextClock_;
    if (nextClock_ < script_.size()) lastClock_ = script_[nextClock_++].count / 100.0;
    return lastClock_.value_or(otherwise);
}

}  // namespace host
