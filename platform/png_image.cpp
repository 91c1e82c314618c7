// Every call into libpng goes through `guarded`, the one place that catches
// libpng's long jump. Its steps keep only plain data in their own frames;
// buffers are made before a step and owned outside it, so the jump skips no
// destructor.
#include "platform/png_image.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/png_shared.h"

namespace platform {

namespace {

// What libpng's callbacks reach: the bytes read or written, and the message
// of the error that ended a step.
struct Session {
    std::span<const uint8_t> in;
    // Never passes in.size(), because readBytes checks before it advances, so the subtraction
    // there cannot wrap.
    size_t position = 0;
    std::vector<uint8_t>* out = nullptr;
    char message[256] = "";
};

// libpng requires that an error handler never return. The text is copied, cut to 255 characters if
// longer, before the jump lands in `guarded`.
void onError(png_structp png, png_const_charp text) {
    auto* session = static_cast<Session*>(png_get_error_ptr(png));
    std::snprintf(session->message, sizeof session->message, "%s", text);
    png_longjmp(png, 1);
}
// Given to libpng so that warnings are dropped; its default handler prints them to standard error.
void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* session = static_cast<Session*>(png_get_io_ptr(png));
    // png_error does not return, so a short read never reaches the copy below.
    if (session->in.size() - session->position < length) png_error(png, "the file ends inside the picture");
    std::memcpy(data, session->in.data() + session->position, length);
    session->position += length;
}
void writeBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* session = static_cast<Session*>(png_get_io_ptr(png));
    session->out->insert(session->out->end(), data, data + length);
}
// writeBytes leaves nothing buffered. A null flush callback would make libpng use its default one,
// which takes the io pointer for a FILE*.
void flushNothing(png_structp) {}

using Step = void (*)(png_structp, png_infop, void* context);

bool guarded(png_structp png, png_infop info, Step step, void* context) {
    // setjmp returns 0 at first and nonzero after a jump. The step has to be called from this same
    // function, since the jump is valid only while this frame is live.
    if (setjmp(png_jmpbuf(png))) return false;
    step(png, info, context);
    return true;
}

// The structures of one encoding or decoding, freed however it ends.
struct Coder {
    Session session;
    bool reading;
    png_structp png = nullptr;
    png_infop info = nullptr;

    explicit Coder(bool forReading) : reading(forReading) {
        png = reading ? png_create_read_struct(PNG_LIBPNG_VER_STRING, &session, onError, onWarning)
                      : png_create_write_struct(PNG_LIBPNG_VER_STRING, &session, onError, onWarning);
        if (png) info = png_create_info_struct(png);
        // A null info covers both failures, as png_create_info_struct returns null for a null png.
        // The destructor does not run when a constructor throws, hence the explicit destroy().
        if (!info) {
            destroy();
            throw PngError("out of memory");
        }
    }
    ~Coder() { destroy(); }
    void destroy() {
        if (reading)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        else
            png_destroy_write_struct(&png, info ? &info : nullptr);
    }
    // libpng holds the address of `session`, so a copy would share the structures, free them twice
    // and leave that pointer aimed at the wrong object.
    Coder(const Coder&) = delete;
    Coder& operator=(const Coder&) = delete;

    void run(Step step, void* context) {
        // PngError copies the message, so it outlives this Coder, which is destroyed while the
        // exception unwinds.
        if (!guarded(png, info, step, context)) throw PngError(session.message);
    }
};

// --- encoding

struct EncodeJob {
    png_uint_32 width, height;
    int colourType;
    const png_color* palette;
    int paletteEntries;
    // Callers pass null; `encode` points it at its own row table before the step runs.
    png_bytepp rows;
};

void encodeSteps(png_structp png, png_infop info, void* context) {
    const auto* job = static_cast<const EncodeJob*>(context);
    png_set_IHDR(png, info, job->width, job->height, 8, job->colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Must come before png_write_info, which writes the palette chunk ahead of the image data.
    // Null for RGB pictures.
    if (job->palette) png_set_PLTE(png, info, job->palette, job->paletteEntries);
    png_write_info(png, info);
    png_write_image(png, job->rows);
    png_write_end(png, info);
}

std::vector<uint8_t> encode(EncodeJob job, std::vector<uint8_t>& pixels, size_t rowBytes) {
    std::vector<png_bytep> rows(job.height);
    // For an RGB picture 4 pixels wide, rowBytes is 12 and row 2 starts at byte 24.
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = pixels.data() + y * rowBytes;
    job.rows = rows.data();
    std::vector<uint8_t> out;
    Coder coder(false);
    coder.session.out = &out;
    png_set_write_fn(coder.png, &coder.session, writeBytes, flushNothing);
    coder.run(encodeSteps, &job);
    return out;
}

// --- decoding

struct HeaderJob {
    PngHeader header;
    int depth = 0;
    // Points into libpng's info structure, so it is valid only while the Coder lives; decodePng
    // copies the entries out.
    png_colorp colours = nullptr;
};

void readHeader(png_structp png, png_infop info, void* context) {
    auto* job = static_cast<HeaderJob*>(context);
    png_read_info(png, info);
    int colourType = 0;
    png_get_IHDR(png, info, &job->header.width, &job->header.height, &job->depth, &colourType, nullptr, nullptr,
                 nullptr);
    job->header.indexed = colourType == PNG_COLOR_TYPE_PALETTE;
    // An RGB file may carry a suggested palette too; it is not read, and paletteEntries stays 0.
    if (job->header.indexed) png_get_PLTE(png, info, &job->colours, &job->header.paletteEntries);
}

struct TransformJob {
    bool asIndices;
    int depth;
    size_t rowBytes = 0;
};

void setTransforms(png_structp png, png_infop info, void* context) {
    auto* job = static_cast<TransformJob*>(context);
    if (job->asIndices) {
        // Spreads indices of 1, 2 or 4 bits to one byte each without changing their values: ten
        // 4-bit indices fill 10 bytes instead of 5.
        if (job->depth < 8) png_set_packing(png);
    } else {
        // Together these four bring every kind of file to 8-bit red, green, blue. Expanding turns
        // a palette into colours and transparency into an alpha channel, which is then stripped.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_strip_alpha(png);
        png_set_gray_to_rgb(png);
    }
    // Lets libpng merge the passes of an interlaced file into full rows; it has to be asked for
    // before the update below.
    png_set_interlace_handling(png);
    // Makes `info` describe the rows as transformed; without it png_get_rowbytes would give the
    // size of the file's own rows.
    png_read_update_info(png, info);
    job->rowBytes = png_get_rowbytes(png, info);
}

void readRows(png_structp png, png_infop, void* context) {
    png_read_image(png, static_cast<png_bytepp>(context));
    // Reads on to the end chunk, so a file cut off after its pixels is still refused.
    png_read_end(png, nullptr);
}

}  // namespace

std::vector<uint8_t> encodeRgbPng(int width, int height, std::span<const uint32_t> pixels, int scale) {
    std::vector<uint8_t> bytes = scaledRgbRows(width, height, pixels, scale);
    const size_t outWidth = size_t(width) * scale, outHeight = size_t(height) * scale;
    return encode({png_uint_32(outWidth), png_uint_32(outHeight), PNG_COLOR_TYPE_RGB, nullptr, 0, nullptr}, bytes,
                  outWidth * 3);
}

std::vector<uint8_t> encodeIndexedPng(int width, int height, std::span<const uint8_t> indices,
                                      std::span<const PngColour> palette) {
    // The sides are tested before the casts, so a negative one is never turned into a huge size_t.
    if (width < 1 || height < 1 || indices.size() != size_t(width) * size_t(height) || palette.empty() ||
        palette.size() > 256)
        throw PngError("no picture to encode");
    std::vector<png_color> colours;
    for (const PngColour& c : palette) colours.push_back({c.red, c.green, c.blue});
    std::vector<uint8_t> bytes(indices.begin(), indices.end());
    return encode(
        {png_uint_32(width), png_uint_32(height), PNG_COLOR_TYPE_PALETTE, colours.data(), int(colours.size()), nullptr},
        bytes, size_t(width));
}

PngImage decodePng(std::span<const uint8_t> file, PngPixels want,
                   const std::function<void(const PngHeader&)>& checkHeader) {
    // The size test comes first because png_sig_cmp reads 8 bytes, and checkPngChunkLengths relies
    // on those 8 being there.
    if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) throw PngError("not a PNG file");
    checkPngChunkLengths(file);
    checkPngPictureSize(file);
    Coder coder(true);
    coder.session.in = file;
    png_set_read_fn(coder.png, &coder.session, readBytes);
    // A header claiming a vast picture, or a chunk whose contents would
    // inflate to vast room, is refused before anything of that size is made.
    png_set_user_limits(coder.png, maxPngSide, maxPngSide);
    png_set_chunk_malloc_max(coder.png, maxPngChunkBytes);
    // The limit above is for one chunk; this one bounds how many ancillary chunks libpng will
    // keep.
    png_set_chunk_cache_max(coder.png, 1000);

    HeaderJob header;
    coder.run(readHeader, &header);
    // Called outside `guarded`, so whatever it throws unwinds through C++ frames only and the
    // Coder is freed as usual.
    if (checkHeader) checkHeader(header.header);

    PngImage image;
    image.header = header.header;
    for (int i = 0; i < header.header.paletteEntries; ++i)
        image.palette.push_back({header.colours[i].red, header.colours[i].green, header.colours[i].blue});
    // A palette image read as colours still gets its `palette` filled; only the pixel layout
    // differs.
    image.asIndices = want == PngPixels::indicesWhereHeld && header.header.indexed;
    TransformJob transform{image.asIndices, header.depth};
    coder.run(setTransforms, &transform);
    const size_t width = image.header.width, height = image.header.height;
    // libpng writes rowBytes into each row, and callers count on 1 or 3 bytes a pixel: a width of
    // 10 must give 10 or 30.
    if (transform.rowBytes != width * (image.asIndices ? 1 : 3)) throw PngError("an unexpected row layout");
    image.pixels.resize(transform.rowBytes * height);
    std::vector<png_bytep> rows(height);
    for (size_t y = 0; y < height; ++y) rows[y] = image.pixels.data() + y * transform.rowBytes;
    coder.run(readRows, rows.data());
    return image;
}

}  // namespace platform
