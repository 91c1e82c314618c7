// PNG files through the one PNG module: any file is decoded, in both ways, or
// refused with a PngError; a decoded picture holds what its header says.
#include <cstdlib>
#include <span>

#include "platform/png_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Small pictures only, as every reader of the suite asks: the fuzzer's time goes to the format.
    auto small = [](const platform::PngHeader& header) {
        if (uint64_t(header.width) * header.height > 256 * 256) throw platform::PngError("larger than fuzzed");
    };
    for (const auto want : {platform::PngPixels::colours, platform::PngPixels::indicesWhereHeld}) {
        try {
            const platform::PngImage image = platform::decodePng(std::span(data, size), want, small);
            const size_t perPixel = image.asIndices ? 1 : 3;
            if (image.pixels.size() != size_t(image.header.width) * image.header.height * perPixel) std::abort();
            if (image.asIndices != (want == platform::PngPixels::indicesWhereHeld && image.header.indexed))
                std::abort();
        } catch (const platform::PngError&) {
        }
    }
    return 0;
}
