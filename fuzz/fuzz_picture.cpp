// printPicture as the programs print their counters and labels: a picture,
// then items to fill it, at a cursor and in a text window taken from the
// input. Any picture either prints or is refused with a message, and the
// cursor always stays on the grid.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_input.h"

namespace {
// Items are read from the bytes after the picture's terminating 0 byte:
// a byte with bit 0 clear is a number (the next two bytes), set a text of
// up to 31 bytes (its length in bits 1..5).
std::vector<platform::PictureItem> itemsFrom(const uint8_t* data, size_t size) {
    std::vector<platform::PictureItem> items;
    for (size_t i = 0; i < size && items.size() < 64;) {
        const uint8_t kind = data[i++];
        if ((kind & 1) == 0) {
            const uint8_t lo = i < size ? data[i] : 0, hi = i + 1 < size ? data[i + 1] : 0;
            items.emplace_back(int16_t(lo | hi << 8));
            i += 2;
        } else {
            const size_t length = std::min(size_t(kind >> 1 & 31), size - i);
            items.emplace_back(platform::Text(reinterpret_cast<const char*>(data + i), length));
            i += length;
        }
    }
    return items;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    fuzzing::FuzzMachine fuzz;
    platform::Machine& m = fuzz.m;
    m.setScreenMode(platform::graphicsMode);
    // Bytes 0..3: window top and bottom, cursor row and column.
    try {
        m.setTextWindow(1 + data[0] % 25, 1 + data[1] % 25);
    } catch (const platform::MachineError&) {
    }
    try {
        m.locateText(1 + data[2] % 25, 1 + data[3] % 40);
    } catch (const platform::MachineError&) {
    }
    const uint8_t* rest = data + 4;
    const size_t restSize = size - 4;
    const auto* end = static_cast<const uint8_t*>(std::memchr(rest, 0, restSize));
    const size_t pictureSize = end ? size_t(end - rest) : restSize;
    const platform::Text picture(reinterpret_cast<const char*>(rest), pictureSize);
    const auto items = end ? itemsFrom(end + 1, restSize - pictureSize - 1) : std::vector<platform::PictureItem>{};
    for (const bool lineEnd : {false, true}) {
        try {
            m.printPicture(picture, items, lineEnd);
        } catch (const platform::MachineError&) {
        }
        const platform::TextState& t = m.textState();
        if (t.row < 1 || t.row > 25 || t.column < 1 || t.column > 41) std::abort();
    }
    return 0;
}
