// PixelImage: a decoded picture in memory, RGBA 8 bits per channel, rows top to bottom. The
// decoders fill it, the texture maker and the encoders read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qnb {

struct PixelImage {
    // True when the image is empty or its alpha came from the file itself; false when the
    // decoder made the alpha (colour key or opaque source), so edge bleeding should run.
    bool alpha_from_file = true;
    int32_t width = 0;
    int32_t height = 0;
    // width * height * 4 bytes: R, G, B, A per pixel, rows top to bottom.
    std::vector<uint8_t> pixels;

    // Largest side accepted from any source: the largest texture side a sprite slot can record
    // (16-bit sizes). Larger sizes are treated as corrupt, so a forged header cannot ask for
    // gigabytes.
    static constexpr int32_t kMaxSide = 16384;
    // Largest pixel count accepted (256 MB of RGBA), for the same reason.
    static constexpr int64_t kMaxPixels = int64_t(1) << 26;
    static bool acceptable_size(int64_t w, int64_t h) {
        return w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels;
    }

    // Sizes the buffer for w x h pixels (contents unspecified), reusing the allocation when it
    // is large enough. False (and the image cleared) for sizes that are not acceptable_size, or
    // when memory runs out.
    bool resize(int32_t w, int32_t h);
    // Frees the pixels; sizes 0, alpha_from_file true.
    void clear();
    bool empty() const { return width <= 0 || height <= 0; }
    size_t capacity() const { return pixels.capacity(); }

    uint8_t* row(int32_t y) { return pixels.data() + size_t(y) * size_t(width) * 4; }
    const uint8_t* row(int32_t y) const { return pixels.data() + size_t(y) * size_t(width) * 4; }
    uint8_t* at(int32_t x, int32_t y) { return row(y) + size_t(x) * 4; }
    const uint8_t* at(int32_t x, int32_t y) const { return row(y) + size_t(x) * 4; }
};

}  // namespace qnb
