// fief reads its world from the current directory, so the render changes into
// the world's directory for the start-up and back afterwards.
#include "fief/source/world_render.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "fief/fief_state.h"
#include "fief/frame_loop.h"
#include "host/headless/headless_host.h"
#include "host/picture.h"
#include "platform/error.h"
#include "platform/machine.h"

namespace fief_source {

namespace {

constexpr char renderModule[] = "FIEFWRLD";

struct WorkingDirectory {
    explicit WorkingDirectory(const std::filesystem::path& dir) {
        std::error_code ec;
        previous = std::filesystem::current_path(ec);
        if (ec) throw std::runtime_error("cannot read the current directory: " + ec.message());
        if (::chdir(dir.c_str()) != 0)
            throw std::runtime_error(dir.string() + ": cannot enter the world directory: " + std::strerror(errno));
    }
    ~WorkingDirectory() {
        if (::chdir(previous.c_str()) != 0) std::perror("fief-world: cannot return to the first directory");
    }
    std::filesystem::path previous;
};

Bytes encodeRgb(const std::vector<uint32_t>& rgb, int scale) {
    const int width = platform::screenWidth * scale, height = platform::screenHeight * scale;
    std::vector<uint8_t> pixels(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t p = rgb[(y / scale) * platform::screenWidth + x / scale];
            uint8_t* out = &pixels[(size_t(y) * width + x) * 3];
            out[0] = uint8_t(p >> 16);
            out[1] = uint8_t(p >> 8);
            out[2] = uint8_t(p);
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error(std::string("cannot encode the PNG: ") + image.message);
    Bytes png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error(std::string("cannot encode the PNG: ") + image.message);
    png.resize(size);
    return png;
}

}  // namespace

Bytes renderWorld(const std::filesystem::path& dir, int scale) {
    host::HeadlessHost host(host::KeyScript{}, host::HeadlessSettings{});
    platform::Machine m(host, renderModule);
    fief::FiefState s;
    try {
        WorkingDirectory inWorld(dir);
        fief::startFief(m, s);  // load, place the player, register, draw on black, fade in
    } catch (const platform::MachineError& e) {
        throw std::runtime_error(dir.string() + ": fief refuses the world: " + e.message +
                                 (e.detail.empty() ? "" : " (" + e.detail + ")"));
    }
    std::vector<uint32_t> rgb(platform::screenWidth * platform::screenHeight);
    host::pictureToRgb(m, rgb.data());
    return encodeRgb(rgb, scale);
}

}  // namespace fief_source
