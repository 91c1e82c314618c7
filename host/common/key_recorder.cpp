// The recording's tokens: runs of empty polls counted into one idle:N, lines
// of a readable length.
#include "host/common/key_recorder.h"

#include <algorithm>
#include <cstdio>

#include "host/common/key_script.h"

namespace host {

namespace {

constexpr long long maxIdleToken = 1'000'000'000;  // the largest idle:N a script takes
constexpr size_t lineLength = 72;

}  // namespace

void KeyRecorder::keyQueued(const platform::KeyString& key) {
    flushIdle();
    add(keyToken(key));
}

void KeyRecorder::emptyPoll() { ++idlePolls_; }

void KeyRecorder::clockRead(double seconds) {
    flushIdle();
    add(clockToken(seconds));
}

void KeyRecorder::start() {
    flushIdle();
    if (tokens_.size() > lineStart_) tokens_ += '\n';
    tokens_ += "# recording started\n";
    lineStart_ = tokens_.size();
    recording_ = true;
}

std::string KeyRecorder::script(std::string_view heading) const {
    std::string text = "# " + std::string(heading) + "\n" + tokens_;
    for (long long left = idlePolls_; left > 0; left -= maxIdleToken)
        text += (text.back() == '\n' ? "" : " ") + std::string("idle:") + std::to_string(std::min(left, maxIdleToken));
    if (text.back() != '\n') text += '\n';
    return text;
}

void KeyRecorder::add(const std::string& token) {
    if (tokens_.size() > lineStart_) {
        if (tokens_.size() - lineStart_ + 1 + token.size() > lineLength) {
            tokens_ += '\n';
            lineStart_ = tokens_.size();
        } else {
            tokens_ += ' ';
        }
    }
    tokens_ += token;
}

void KeyRecorder::flushIdle() {
    for (; idlePolls_ > 0; idlePolls_ -= std::min(idlePolls_, maxIdleToken))
        add("idle:" + std::to_string(std::min(idlePolls_, maxIdleToken)));
}

std::string recordingFileName(std::string_view program, const std::tm& local) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d.keys", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return std::string(program) + stamp;
}

}  // namespace host
