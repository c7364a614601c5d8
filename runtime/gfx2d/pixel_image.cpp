// PixelImage buffer management.
#include "runtime/gfx2d/pixel_image.h"

#include <new>

namespace qnb {

bool PixelImage::resize(int32_t w, int32_t h) {
    // A rejected size clears the image, so callers never find old pixels behind a failed resize.
    if (!acceptable_size(w, h)) {
        clear();
        return false;
    }
    size_t bytes = size_t(w) * size_t(h) * 4;
    try {
        pixels.resize(bytes);
    } catch (const std::bad_alloc&) {
        clear();
        return false;
    }
    width = w;
    height = h;
    return true;
}

void PixelImage::clear() {
    // Swapping with an empty vector frees the storage itself, not just the size.
    std::vector<uint8_t>().swap(pixels);
    width = 0;
    height = 0;
    alpha_from_file = true;
}

}  // namespace qnb
