// Writing the window's recordings and marking the title while one is made.
#include "host/sdl/window_recording.h"

#include <cstdio>
#include <ctime>
#include <iterator>
#include <system_error>

#include "host/sdl/command_line.h"
#include "platform/file_writer.h"
#include "platform/host_access.h"

namespace host {

namespace {

constexpr char recordingMark[] = " (recording)";

}  // namespace

// The folder of the start, not of the moment of writing: a program run inside
// another (mason's play-test) works in a folder of its own.
WindowRecording::WindowRecording(const std::filesystem::path& installedData) {
    std::error_code error;
    folder_ = std::filesystem::current_path(error);
    if (installedData.empty()) return;
    const std::filesystem::path data = std::filesystem::weakly_canonical(installedData, error);
    const std::filesystem::path inData = std::filesystem::weakly_canonical(folder_, error).lexically_relative(data);
    installed_ = !error && !inData.empty() && *inData.begin() != "..";
}

// Steps over the keys that were there before and records the rest in order: with before = 2 and
// three keys queued, only the third. A queue no longer than `before` records nothing.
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
        // The script is taken from the recorder before it is stopped.
        write();
        recorder_.stop();
        return program_;
    }
    // Kept without the mark, so "mason" shows as "mason (recording)", names the file, and comes
    // back as the title afterwards.
    program_ = title;
    recorder_.start();
    return program_ + recordingMark;
}

void WindowRecording::runEnded() {
    if (recorder_.recording()) write();
    recorder_.stop();
}

// The recording goes where the program records; where that is installed
// with the suite or cannot be written (another user's folder) into the
// user's own folder of recordings, under the start folder's name, so that no
// run recorded is lost.
void WindowRecording::write() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string file = recordingFileName(program_, local);
    const std::filesystem::path name = subfolder_ / file;
    const std::string replay = "recorded in a window; replay: headless " + program_ + " --dir " + folder_.string();
    // why the recording is not in the start folder
    platform::WriteError refused{folder_.string(), 0, "it is installed with the suite"};
    if (!installed_) {
        const std::string script = recorder_.script(program_ + ", " + replay + " --keys " + name.string());
        const std::optional<platform::WriteError> error = writeInto(folder_, subfolder_, file, script);
        if (!error) {
            std::fprintf(stderr, "%s: recording written to %s\n", program_.c_str(), (folder_ / name).c_str());
            return;
        }
        refused = *error;
    }
    const std::filesystem::path recordings = userDataFolder() / "recordings";
    const std::filesystem::path own = recordings / folder_.filename();
    const std::string ownScript = recorder_.script(program_ + ", " + replay + " --keys " + (own / file).string());
    if (const auto alsoRefused = writeInto(recordings, folder_.filename(), file, ownScript))
        std::fprintf(stderr, "%s: cannot write the recording %s: %s; nor %s: %s\n", program_.c_str(),
                     refused.file.c_str(), refused.reason.c_str(), alsoRefused->file.c_str(),
                     alsoRefused->reason.c_str());
    else if (installed_)
        std::fprintf(stderr, "%s: recording written to %s (%s is installed with the suite)\n", program_.c_str(),
                     (own / file).c_str(), refused.file.c_str());
    else
        std::fprintf(stderr, "%s: recording written to %s (%s cannot be written: %s)\n", program_.c_str(),
                     (own / file).c_str(), refused.file.c_str(), refused.reason.c_str());
}

std::optional<platform::WriteError> WindowRecording::writeInto(const std::filesystem::path& base,
                                                               const std::filesystem::path& subfolder,
                                                               const std::string& file, const std::string& script) {
    std::error_code made;  // a folder that cannot be made fails the write, which says why
    if (!subfolder.empty()) std::filesystem::create_directories(base / subfolder, made);
    const std::string path = (base / subfolder / file).string();
    try {
        platform::writeWholeFile(path, {reinterpret_cast<const uint8_t*>(script.data()), script.size()});
    } catch (const platform::WriteError& error) {
        return error;
    }
    return std::nullopt;
}

}  // namespace host
