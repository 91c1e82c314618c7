// Encoding snapshots and writing them so that every failure is reported.
#include "host/headless/snapshot.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/common/picture.h"

namespace host {

namespace {

constexpr int pixelCount = platform::screenWidth * platform::screenHeight;

void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw SnapshotError("cannot write " + path.string() + ": " + std::strerror(errno));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int writeError = errno;
    if (std::fclose(file) != 0 || !written) {
        const int error = written ? errno : writeError;
        std::remove(path.c_str());
        throw SnapshotError("cannot write " + path.string() + ": " + std::strerror(error));
    }
}

}  // namespace

std::vector<uint8_t> rawSnapshot(const platform::Machine& m) {
    std::vector<uint8_t> raw(m.picture().begin(), m.picture().end());
    raw.insert(raw.end(), m.colourTable().rgb.begin(), m.colourTable().rgb.end());
    return raw;
}

std::vector<uint8_t> pngSnapshot(const platform::Machine& m) {
    std::vector<uint32_t> rgb(pixelCount);
    pictureToRgb(m, rgb.data());
    std::vector<uint8_t> pixels;
    pixels.reserve(pixelCount * 3);
    for (uint32_t p : rgb) {
        pixels.push_back(uint8_t(p >> 16));
        pixels.push_back(uint8_t(p >> 8));
        pixels.push_back(uint8_t(p));
    }

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = platform::screenWidth;
    image.height = platform::screenHeight;
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr))
        throw SnapshotError(std::string("cannot encode PNG: ") + image.message);
    std::vector<uint8_t> png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr))
        throw SnapshotError(std::string("cannot encode PNG: ") + image.message);
    png.resize(size);
    return png;
}

void writeSnapshot(const platform::Machine& m, const std::filesystem::path& dir, const std::string& name) {
    writeFile(dir / (name + ".raw"), rawSnapshot(m));
    writeFile(dir / (name + ".png"), pngSnapshot(m));
}

}  // namespace host
