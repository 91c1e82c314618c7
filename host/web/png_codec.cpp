// png_image.h for the web build, which has no libpng: the page's JavaScript
// codec (png_codec.js, on the pinned npm package fast-png) decodes and
// encodes, and what decides a refusal is done here first, as libpng would
// refuse the file: the framing, the header, the order and checksums of the
// critical chunks; the codec inflates no more of the picture's data than
// the header's rows (a small file cannot make the page hold a vast picture).
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "platform/png_image.h"
#include "platform/png_shared.h"

namespace {

// The page's side (png_codec.js). A call that fails leaves its message for
// pageCodecError; an encoding waits on the page for pageCodecTake.
EM_JS(int, pageCodecEncode,
      (int width, int height, int channels, const uint8_t* data, const uint8_t* palette, int entries), {
          const codec = globalThis.suitePng;
          if (!codec) return -1;
          return codec.encode(width, height, channels, HEAPU8.slice(data, data + width * height * channels),
                              HEAPU8.slice(palette, palette + 3 * entries));
      });
EM_JS(void, pageCodecTake, (uint8_t * out), { HEAPU8.set(globalThis.suitePng.take(), out); });
// Decodes the critical chunks `file`, whose data `stream` (the IDAT chunks'
// bytes together) holds `expected` bytes of rows, into `out`: one index a
// pixel (asIndices) or red, green, blue. 0, or -1 with a message.
EM_JS(int, pageCodecDecode,
      (const uint8_t* file, int fileSize, const uint8_t* stream, int streamSize, double expected, bool asIndices,
       uint8_t* out, int outSize),
      {
          const codec = globalThis.suitePng;
          if (!codec) return -1;
          return codec.decode(HEAPU8.subarray(file, file + fileSize), HEAPU8.subarray(stream, stream + streamSize),
                              expected, asIndices, HEAPU8.subarray(out, out + outSize));
      });
EM_JS(void, pageCodecError, (char* out, int size), {
    const codec = globalThis.suitePng;
    stringToUTF8(codec ? codec.error : "the page's PNG codec is not loaded", out, size);
});

[[noreturn]] void codecFailed() {
    std::array<char, 256> message{};
    pageCodecError(message.data(), int(message.size()));
    throw platform::PngError(message.data());
}

std::vector<uint8_t> encodeOnPage(int width, int height, int channels, const std::vector<uint8_t>& data,
                                  const std::vector<uint8_t>& palette) {
    const int size = pageCodecEncode(width, height, channels, data.data(), palette.data(), int(palette.size() / 3));
    if (size < 0) codecFailed();
    std::vector<uint8_t> out(static_cast<size_t>(size));
    pageCodecTake(out.data());
    return out;
}

constexpr uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t crc32(const uint8_t* bytes, size_t size) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < size; ++i) c = table[(c ^ bytes[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

void appendWord(std::vector<uint8_t>& out, uint32_t word) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(word >> shift));
}

// A chunk for the codec; it is told not to look at checksums, which were checked here.
void appendChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
    appendWord(out, uint32_t(size));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    appendWord(out, 0);
}

// The file's critical chunks, checked as libpng checks them.
struct Chunks {
    platform::PngHeader header;
    int depth = 0, colourType = 0, interlace = 0;
    std::span<const uint8_t> ihdr, plte;
    std::vector<uint8_t> stream;  // the IDAT chunks' data, in order
};

int channelsOf(int colourType) {
    switch (colourType) {
        case 0: return 1;  // grey
        case 2: return 3;  // red, green, blue
        case 3: return 1;  // palette
        case 4: return 2;  // grey, alpha
        case 6: return 4;  // red, green, blue, alpha
    }
    return 0;
}

bool validDepth(int colourType, int depth) {
    switch (colourType) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6: return depth == 8 || depth == 16;
    }
    return false;
}

Chunks readChunks(std::span<const uint8_t> file) {
    Chunks c;
    bool sawIdat = false, idatEnded = false;
    for (size_t at = 8;;) {
        if (file.size() - at < 12) throw platform::PngError("the file ends inside the picture");
        const uint32_t length = platform::pngWordAt(file, at);
        const uint8_t* type = &file[at + 4];
        const std::span<const uint8_t> data = file.subspan(at + 8, length);
        const std::string name(reinterpret_cast<const char*>(type), 4);
        const bool critical = (type[0] & 0x20) == 0;
        if (at == 8 && name != "IHDR") throw platform::PngError("Missing IHDR before " + name);
        if (critical && platform::pngWordAt(file, at + 8 + length) != crc32(type, length + 4))
            throw platform::PngError(name + ": CRC error");
        if (name != "IDAT" && sawIdat) idatEnded = true;
        if (name == "IHDR") {
            if (at != 8) throw platform::PngError("IHDR: out of place");
            if (length != 13) throw platform::PngError("IHDR: invalid");
            c.ihdr = data;
            c.header.width = platform::pngWordAt(data, 0);
            c.header.height = platform::pngWordAt(data, 4);
            c.depth = data[8];
            c.colourType = data[9];
            c.interlace = data[12];
            if (c.header.width == 0 || c.header.height == 0) throw platform::PngError("Invalid IHDR data");
            if (!validDepth(c.colourType, c.depth) || data[10] != 0 || data[11] != 0 || c.interlace > 1)
                throw platform::PngError("Invalid IHDR data");
            c.header.indexed = c.colourType == 3;
        } else if (name == "PLTE") {
            if (sawIdat || !c.plte.empty()) throw platform::PngError("PLTE: out of place");
            if (length == 0 || length % 3 != 0 || length > 3 * 256) throw platform::PngError("PLTE: invalid");
            // A palette longer than its pixels can reach is cut, as libpng cuts it.
            const size_t entries = c.header.indexed ? std::min<size_t>(length / 3, size_t(1) << c.depth) : 0;
            c.plte = data.first(3 * entries);
            c.header.paletteEntries = int(entries);
        } else if (name == "IDAT") {
            if (idatEnded) throw platform::PngError("Too many IDATs found");
            if (c.header.indexed && c.plte.empty()) throw platform::PngError("IDAT: Missing PLTE before IDAT");
            sawIdat = true;
            c.stream.insert(c.stream.end(), data.begin(), data.end());
        } else if (name == "IEND") {
            if (!sawIdat) throw platform::PngError("Not enough image data");
            return c;
        } else if (critical) {
            throw platform::PngError(name + ": unknown critical chunk");
        }
        at += 12 + size_t(length);
    }
}

// The bytes the data inflates to: each row of each pass with its filter byte.
double rawLength(const Chunks& c) {
    const size_t bits = size_t(c.depth) * channelsOf(c.colourType);
    auto rows = [&](size_t w, size_t h) { return w == 0 || h == 0 ? 0 : double(h) * double(1 + (w * bits + 7) / 8); };
    // The pixels of a pass along a side of `size` that starts at `start` and takes every `step`th.
    auto along = [](size_t size, size_t start, size_t step) {
        return size > start ? (size - start + step - 1) / step : 0;
    };
    const size_t width = c.header.width, height = c.header.height;
    if (c.interlace == 0) return rows(width, height);
    static constexpr size_t passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    double total = 0;
    for (const auto& [x0, y0, dx, dy] : passes) total += rows(along(width, x0, dx), along(height, y0, dy));
    return total;
}

}  // namespace

namespace platform {

std::vector<uint8_t> encodeRgbPng(int width, int height, std::span<const uint32_t> pixels, int scale) {
    const std::vector<uint8_t> rows = scaledRgbRows(width, height, pixels, scale);
    return encodeOnPage(width * scale, height * scale, 3, rows, {});
}

std::vector<uint8_t> encodeIndexedPng(int width, int height, std::span<const uint8_t> indices,
                                      std::span<const PngColour> palette) {
    if (width < 1 || height < 1 || indices.size() != size_t(width) * size_t(height) || palette.empty() ||
        palette.size() > 256)
        throw PngError("no picture to encode");
    std::vector<uint8_t> colours;
    for (const PngColour& c : palette) colours.insert(colours.end(), {c.red, c.green, c.blue});
    return encodeOnPage(width, height, 1, std::vector<uint8_t>(indices.begin(), indices.end()), colours);
}

PngImage decodePng(std::span<const uint8_t> file, PngPixels want,
                   const std::function<void(const PngHeader&)>& checkHeader) {
    if (file.size() < 8 || std::memcmp(file.data(), signature, 8) != 0) throw PngError("not a PNG file");
    checkPngChunkLengths(file);
    checkPngPictureSize(file);
    const Chunks chunks = readChunks(file);
    if (checkHeader) checkHeader(chunks.header);
    // The codec lays such a picture's rows out wrongly.
    if (chunks.interlace == 1 && chunks.depth < 8)
        throw PngError("an interlaced picture of fewer than 8 bits a sample cannot be read on the page");

    PngImage image;
    image.header = chunks.header;
    for (size_t i = 0; i + 2 < chunks.plte.size(); i += 3)
        image.palette.push_back({chunks.plte[i], chunks.plte[i + 1], chunks.plte[i + 2]});
    image.asIndices = want == PngPixels::indicesWhereHeld && chunks.header.indexed;
    image.pixels.resize(size_t(image.header.width) * image.header.height * (image.asIndices ? 1 : 3));

    // Only what decides the pixels goes to the codec: transparency and the
    // ancillary chunks are dropped, as the native decoder drops them.
    std::vector<uint8_t> critical(signature, signature + 8);
    appendChunk(critical, "IHDR", chunks.ihdr.data(), chunks.ihdr.size());
    if (!chunks.plte.empty()) appendChunk(critical, "PLTE", chunks.plte.data(), chunks.plte.size());
    appendChunk(critical, "IDAT", chunks.stream.data(), chunks.stream.size());
    appendChunk(critical, "IEND", nullptr, 0);
    if (pageCodecDecode(critical.data(), int(critical.size()), chunks.stream.data(), int(chunks.stream.size()),
                        rawLength(chunks), image.asIndices, image.pixels.data(), int(image.pixels.size())) != 0)
        codecFailed();
    return image;
}

}  // namespace platform
