// Writing the window's recordings and marking the title while one is made.
#include "host/sdl/window_recording.h"

#include <cstdio>
#include <ctime>
#include <iterator>
#include <system_error>

#include "platform/file_writer.h"
#include "platform/host_access.h"

namespace host {

namespace {

constexpr char recordingMark[] = " (recording)";

}  // namespace

// The folder of the start, not of the moment of writing: a program run inside
// another (mason's play-test) works in a folder of its own.
WindowRecording::WindowRecording() {
    std::error_code error;
    folder_ = std::filesystem::current_path(error);
}

void WindowRecording::keysQueued(const platform::Machine& m, size_t before) {
    const auto& queue = platform::HostAccess::keyQueue(m);
    auto key = queue.begin();
    for (size_t i = 0; i < before && key != queue.end(); ++i) ++key;
    for (; key != queue.end(); ++key) recorder_.keyQueued(*key);
}

void WindowRecording::pointerTaken(const platform::Machine& m, const platform::PointerEvent& event) {
    recorder_.pointerTaken(event, platform::HostAccess::keyQueue(m).size());
}

std::string WindowRecording::toggle(const std::string& title) {
    if (recorder_.recording()) {
        write();
        recorder_.stop();
        return program_;
    }
    program_ = title;
    recorder_.start();
    return program_ + recordingMark;
}

void WindowRecording::runEnded() {
    if (recorder_.recording()) write();
    recorder_.stop();
}

void WindowRecording::write() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string name = (subfolder_ / recordingFileName(program_, local)).string();
    const std::string path = (folder_ / name).string();
    const std::string script = recorder_.script(program_ + ", recorded in a window; replay: headless " + program_ +
                                                " --dir " + folder_.string() + " --keys " + name);
    std::error_code made;  // a folder that cannot be made fails the write, which says so
    if (!subfolder_.empty()) std::filesystem::create_directories(folder_ / subfolder_, made);
    try {
        platform::writeWholeFile(path, {reinterpret_cast<const uint8_t*>(script.data()), script.size()});
        std::fprintf(stderr, "%s: recording written to %s\n", program_.c_str(), path.c_str());
    } catch (const platform::WriteError& error) {
        std::fprintf(stderr, "%s: cannot write the recording %s: %s\n", program_.c_str(), error.file.c_str(),
                     error.reason.c_str());
    }
}

}  // namespace host
