// JPEG bytes from an untrusted file, through the library-backed decoder.
#include <cstdlib>

#include "runtime/gfx2d/image_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qnb::PixelImage image;
    if (qnb::decode_jpeg(data, size, image)) {
        if (image.pixels.size() != size_t(image.width) * size_t(image.height) * 4) std::abort();
    } else if (!image.empty()) {
        std::abort();
    }
    return 0;
}
