// BMP bytes from an untrusted file: the decoder must fail cleanly or give a consistent image.
#include <cstdlib>

#include "runtime/gfx2d/image_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qnb::PixelImage image;
    if (qnb::decode_bmp(data, size, image, 0x8000FF)) {
        if (image.pixels.size() != size_t(image.width) * size_t(image.height) * 4) std::abort();
        if (!image.alpha_from_file) qnb::bleed_edges(image);
    } else if (!image.empty()) {
        std::abort();  // a failed decode leaves the image cleared
    }
    return 0;
}
