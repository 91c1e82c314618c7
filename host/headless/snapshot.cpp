// Encoding snapshots and writing them so that every failure is reported.
#include "host/headless/snapshot.h"

#include "host/common/picture.h"
#include "platform/file_writer.h"
#include "platform/png_image.h"

namespace host {

namespace {

constexpr int pixelCount = platform::screenWidth * platform::screenHeight;

// Through the one writer: a snapshot replaces an earlier one whole.
void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    try {
        platform::writeWholeFile(path.string(), bytes);
    } catch (const platform::WriteError& error) {
        // The writer may report a file other than the target; the message then names both.
        const std::string failed = error.file == path.string() ? "" : " (" + error.file + ")";
        throw SnapshotError("cannot write " + path.string() + failed + ": " + error.reason);
    }
}

}  // namespace

std::vector<uint8_t> rawSnapshot(const platform::Machine& m) {
    std::vector<uint8_t> raw(m.picture().begin(), m.picture().end());
    // The colour bytes go in as the table stores them, without the eightBit scaling that the PNG's
    // colours get.
    raw.insert(raw.end(), m.colourTable().rgb.begin(), m.colourTable().rgb.end());
    return raw;
}

std::vector<uint8_t> pngSnapshot(const platform::Machine& m) {
    // Sized in full beforehand, because pictureToRgb writes through a bare pointer and cannot grow
    // the vector.
    std::vector<uint32_t> rgb(pixelCount);
    pictureToRgb(m, rgb.data());
    try {
        return platform::encodeRgbPng(platform::screenWidth, platform::screenHeight, rgb);
    } catch (const platform::PngError& error) {
        // Rethrown as SnapshotError, the one type HeadlessHost::keyWanted catches to note the
        // failure and close the run.
        throw SnapshotError(std::string("cannot encode PNG: ") + error.what());
    }
}

void writeSnapshot(const platform::Machine& m, const std::filesystem::path& dir, const std::string& name) {
    // The suffix is appended to the name, so a dot in it survives: "a.b" gives "a.b.raw". The two
    // files are not written as a unit: if the PNG fails, the new .raw stays.
    writeFile(dir / (name + ".raw"), rawSnapshot(m));
    writeFile(dir / (name + ".png"), pngSnapshot(m));
}

}  // namespace host
