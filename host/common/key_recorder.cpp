// The recording's tokens: runs of empty polls counted into one idle:N, lines
// of a readable length, pointer events in the order the program took them
// among its keys.
#include "host/common/key_recorder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "host/common/key_script.h"
#include "host/common/scratch_folder.h"

namespace host {

namespace {

using platform::PointerEvent;

constexpr long long maxIdleToken = 1'000'000'000;  // the largest idle:N a script takes
constexpr size_t lineLength = 72;

}  // namespace

class KeyRecorder::Spill {
public:
    Spill() {
        const std::string folder = systemScratchFolder();
        if (folder.empty()) return;
#ifdef O_TMPFILE
        fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd_ >= 0) return;
#endif
        std::string name = folder + "/recording-XXXXXX";
        fd_ = ::mkstemp(name.data());
        if (fd_ >= 0) ::unlink(name.c_str());
    }
    ~Spill() {
        if (fd_ >= 0) ::close(fd_);
    }
    Spill(const Spill&) = delete;
    Spill& operator=(const Spill&) = delete;

    // Adds `bytes` at `at`; false when the file cannot take them.
    bool write(std::string_view bytes, size_t at) const {
        for (size_t done = 0; fd_ >= 0 && done < bytes.size();) {
            const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, off_t(at + done));
            if (n <= 0 && errno != EINTR) return false;
            if (n > 0) done += size_t(n);
        }
        return fd_ >= 0;
    }
    // The first `size` bytes, appended to `out`; false when they cannot be read.
    bool read(size_t size, std::string& out) const {
        const size_t start = out.size();
        out.resize(start + size);
        for (size_t done = 0; done < size;) {
            const ssize_t n = ::pread(fd_, out.data() + start + done, size - done, off_t(done));
            if (n <= 0 && errno != EINTR) {
                out.resize(start);
                return false;
            }
            if (n > 0) done += size_t(n);
        }
        return true;
    }

private:
    int fd_ = -1;
};

// The lines before the one being filled go to the spill file once the
// tokens fill the room reserved; where the file cannot take them, they stay.
void KeyRecorder::spillLines() {
    if (tokens_.size() < reservedBytes - 256 || lineStart_ == 0) return;
    if (!spill_) spill_ = std::make_shared<Spill>();
    if (!spill_->write(std::string_view(tokens_).substr(0, lineStart_), spilled_)) return;
    spilled_ += lineStart_;
    tokens_.erase(0, lineStart_);
    lineStart_ = 0;
}

void KeyRecorder::keyQueued(const platform::KeyString& key) {
    // The queue holds no more than this: a key queued beyond it was taken.
    if (waiting_.full()) flushWaiting(waiting_.size() - 1);
    waiting_.push(key);
}

// A poll finds the queue empty only once the program took every key in it.
// The polls the replay spent on events the window brought in one poll are
// made up here, so that the replay's polls come back in step.
void KeyRecorder::emptyPoll() {
    flushWaiting(0);
    if (owedPolls_ > 0)
        --owedPolls_;
    else
        ++idlePolls_;
}

void KeyRecorder::pointerTaken(const PointerEvent& event, size_t keysWaiting) {
    flushWaiting(keysWaiting);
    // The script can say which buttons are down only by their presses and
    // releases: one the program never saw (dropped while it took no pointer
    // events) is written at this event's point, so that the replay's buttons
    // are the window's.
    uint8_t before = event.held;
    if (event.kind == PointerEvent::press) before &= uint8_t(~event.button);
    if (event.kind == PointerEvent::release) before |= event.button;
    for (const uint8_t button : {platform::firstButton, platform::secondButton})
        if ((before ^ scriptHeld_) & button)
            addPointer({(before & button) ? PointerEvent::press : PointerEvent::release, button, 0, event.x, event.y});
    addPointer(event);
    scriptHeld_ = event.held & (platform::firstButton | platform::secondButton);
}

void KeyRecorder::clockRead(double seconds) {
    flushIdle();
    add(clockToken(seconds));
}

// Keys still waiting are written after the mark, where the program takes them.
void KeyRecorder::start() {
    flushIdle();
    if (tokens_.size() > lineStart_) tokens_ += '\n';
    tokens_ += "# recording started\n";
    lineStart_ = tokens_.size();
    recording_ = true;
}

std::string KeyRecorder::script(std::string_view heading) const {
    KeyRecorder rest(*this);
    rest.flushWaiting(0);
    rest.flushIdle();
    std::string text = "# " + std::string(heading) + "\n";
    if (spilled_ > 0 && !spill_->read(spilled_, text)) text += "# the start of this recording could not be read back\n";
    text += rest.tokens_;
    if (text.back() != '\n') text += '\n';
    return text;
}

void KeyRecorder::add(std::string_view token) {
    if (tokens_.size() > lineStart_) {
        if (tokens_.size() - lineStart_ + 1 + token.size() > lineLength) {
            tokens_ += '\n';
            lineStart_ = tokens_.size();
            spillLines();
        } else {
            tokens_ += ' ';
        }
    }
    tokens_ += token;
}

// The replay hands the program one key or pointer event a poll: an event
// taken after a poll that found no key is handed to it at that poll; each
// further one in the same poll takes a poll of its own.
void KeyRecorder::addPointer(const PointerEvent& event) {
    if (idlePolls_ > 0)
        --idlePolls_;
    else
        ++owedPolls_;
    flushIdle();
    char token[32];
    const std::string_view prefix = pointerTokenPrefix(event);
    std::snprintf(token, sizeof token, "%.*s%d,%d", int(prefix.size()), prefix.data(),
                  std::clamp(int(event.x), 0, platform::screenWidth - 1),
                  std::clamp(int(event.y), 0, platform::screenHeight - 1));
    add(token);
}

void KeyRecorder::flushIdle() {
    for (; idlePolls_ > 0; idlePolls_ -= std::min(idlePolls_, maxIdleToken))
        add("idle:" + std::to_string(std::min(idlePolls_, maxIdleToken)));
}

// The keys queued before the last `keep` of those waiting: the program has taken them.
void KeyRecorder::flushWaiting(size_t keep) {
    while (waiting_.size() > keep) {
        flushIdle();
        add(keyToken(waiting_.pop()));
    }
}

std::string recordingFileName(std::string_view program, const std::tm& local) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d.keys", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return std::string(program) + stamp;
}

}  // namespace host
