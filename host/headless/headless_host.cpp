// Feeding script keys to the machine, one per poll, as a person typing slowly.
#include "host/headless/headless_host.h"

#include "host/headless/snapshot.h"
#include "platform/error.h"
#include "platform/machine.h"

namespace host {

HeadlessHost::HeadlessHost(KeyScript script, HeadlessSettings settings)
    : script_(std::move(script)), settings_(std::move(settings)), idleAfterScript_(settings_.idleAfterScript) {}

void HeadlessHost::keyWanted(platform::Machine& m) {
    try {
        feed(m);
    } catch (const SnapshotError& error) {
        // A run whose pictures cannot be recorded is of no use to its caller.
        failure_ = error.what();
        throw platform::RunEnd{platform::RunEnd::closed};
    }
}

// Called only while the queue is empty. Shots are taken at once; a key step or
// an idle step ends this poll's taking, so each poll sees at most one new key.
void HeadlessHost::feed(platform::Machine& m) {
    if (idleLeft_ > 0) {
        --idleLeft_;
        return;
    }
    while (next_ < script_.size()) {
        const ScriptStep& step = script_[next_++];
        switch (step.kind) {
        case ScriptStep::shot:
            writeSnapshot(m, settings_.snapshotDir, step.name);
            continue;
        case ScriptStep::key:
            m.pressKey(step.keyString);
            return;
        case ScriptStep::functionKey:
            m.pressFunctionKey(step.count);
            return;
        case ScriptStep::idle:
            idleLeft_ = step.count - 1;
            return;
        }
    }
    if (idleAfterScript_ <= 0) throw platform::RunEnd{platform::RunEnd::closed};
    --idleAfterScript_;
}

}  // namespace host
