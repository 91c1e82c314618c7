// Feeding script keys to the machine, one per poll, as a person typing slowly.
#include "host/headless/headless_host.h"

#include <algorithm>

#include "host/headless/snapshot.h"
#include "platform/error.h"
#include "platform/host_access.h"
#include "platform/machine.h"

namespace host {

HeadlessHost::HeadlessHost(KeyScript script, HeadlessSettings settings)
    : settings_(std::move(settings)), feeder_(std::move(script), settings_.idleAfterScript) {}

void HeadlessHost::keyWanted(platform::Machine& m) {
    try {
        feed(m);
    } catch (const SnapshotError& error) {
        // A run whose pictures cannot be recorded is of no use to its caller.
        failure_ = error.what();
        throw platform::RunEnd{platform::RunEnd::closed};
    }
}

void HeadlessHost::timePassed(platform::Machine& m) {
    if (platform::HostAccess::frameEnds(m)) ++frames_;
}

size_t HeadlessHost::clipboardText(std::span<char> into) {
    const std::string& text = feeder_.clipboard();
    std::copy_n(text.begin(), std::min(text.size(), into.size()), into.begin());
    return text.size();
}

void HeadlessHost::setClipboardText(std::string_view text) {
    feeder_.clipboard().assign(text);
    clipboardWritten_ = true;
}

std::optional<std::string> HeadlessHost::clipboardWritten() const {
    if (!clipboardWritten_) return std::nullopt;
    return feeder_.clipboard();
}

void HeadlessHost::feed(platform::Machine& m) {
    auto shot = [&](const std::string& name) { writeSnapshot(m, settings_.snapshotDir, name); };
    if (!feeder_.feed(m, shot)) throw platform::RunEnd{platform::RunEnd::closed};
}

}  // namespace host
