// fief reads its world from the current directory, so the render changes into
// the world's directory for the start-up and back afterwards.
#include "fief/source/world_render.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "fief/fief_state.h"
#include "fief/frame_loop.h"
#include "host/common/picture.h"
#include "host/headless/headless_host.h"
#include "platform/error.h"
#include "platform/machine.h"
#include "platform/png_image.h"

namespace fief_source {

namespace {

constexpr char renderModule[] = "FIEFWRLD";

// Restores the directory when its scope ends, also through an exception. The directory belongs to
// the whole process, so relative paths used by other threads change meaning meanwhile.
struct WorkingDirectory {
    explicit WorkingDirectory(const std::filesystem::path& dir) {
        // The old directory is recorded before the change. If either step throws, nothing has
        // changed yet, and the destructor does not run.
        std::error_code ec;
        previous = std::filesystem::current_path(ec);
        if (ec) throw std::runtime_error("cannot read the current directory: " + ec.message());
        if (::chdir(dir.c_str()) != 0)
            throw std::runtime_error(dir.string() + ": cannot enter the world directory: " + std::strerror(errno));
    }
    ~WorkingDirectory() {
        // A destructor must not throw, so a failed return is only reported.
        if (::chdir(previous.c_str()) != 0) std::perror("fief-world: cannot return to the first directory");
    }
    std::filesystem::path previous;
};

}  // namespace

Bytes renderWorld(const std::filesystem::path& dir, int scale) {
    host::HeadlessHost host(host::KeyScript{}, host::HeadlessSettings{});
    platform::Machine m(host, renderModule);
    fief::FiefState s;
    try {
        // Scoped to the try block, so the first directory is back before the error is handled or
        // the picture is encoded.
        WorkingDirectory inWorld(dir);
        fief::startFief(m, s);  // load, place the player, register, draw on black, fade in
    } catch (const platform::MachineError& e) {
        throw std::runtime_error(dir.string() + ": fief refuses the world: " + e.message +
                                 (e.detail.empty() ? "" : " (" + e.detail + ")"));
    }
    // One element per pixel: 320 × 200 makes 64000. The scale is applied only by the encoder.
    std::vector<uint32_t> rgb(platform::screenWidth * platform::screenHeight);
    host::pictureToRgb(m, rgb.data());
    try {
        return platform::encodeRgbPng(platform::screenWidth, platform::screenHeight, rgb, scale);
    } catch (const platform::PngError& error) {
        throw std::runtime_error(std::string("cannot encode the PNG: ") + error.what());
    }
}

}  // namespace fief_source
