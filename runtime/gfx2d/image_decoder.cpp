// Choosing the decoder by content, the colour key and edge bleeding.
#include "runtime/gfx2d/image_decoder.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>  // Required for: SSE2 intrinsics (always there on x86-64)
#endif

#include "runtime/files/name_resolution.h"

namespace qnb {

bool decode_image_bytes(const uint8_t* data, size_t size, PixelImage& image, int32_t colour_key,
                        const char* name) {
    if (decode_bmp(data, size, image, colour_key)) return true;
    if (decode_png(data, size, image, colour_key, name)) return true;
    return decode_jpeg(data, size, image);
}

bool decode_image(const RtString& path, PixelImage& image, int32_t colour_key) {
    std::vector<uint8_t> bytes;
    if (!read_whole_file(path, bytes)) {
        image.clear();
        return false;
    }
    return decode_image_bytes(bytes.data(), bytes.size(), image, colour_key, path.c_str());
}

void apply_colour_key(PixelImage& image, int32_t colour_key) {
    const size_t count = size_t(image.width) * size_t(image.height);
    uint8_t* p = image.pixels.data();
    for (size_t i = 0; i < count; ++i, p += 4) {
        int32_t colour = int32_t(p[0]) | int32_t(p[1]) << 8 | int32_t(p[2]) << 16;
        if (colour_key != -1 && colour == colour_key) {
            std::memset(p, 0, 4);
        } else {
            p[3] = 255;
        }
    }
}

namespace {

// The colour a transparent pixel takes: the average of its opaque neighbours strictly inside
// the image. Averages are taken from the unchanged neighbours: those counted are opaque, and
// opaque pixels are never rewritten, so working in place gives the same result.
void bleed_pixel(PixelImage& image, int32_t x, int32_t y) {
    const int32_t w = image.width;
    const int32_t h = image.height;
    uint8_t* p = image.at(x, y);
    uint32_t sum[3] = {0, 0, 0};
    uint32_t count = 0;
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            int32_t nx = x + dx;
            int32_t ny = y + dy;
            // Only neighbours strictly inside the image count.
            if (nx <= 0 || ny <= 0 || nx >= w - 1 || ny >= h - 1) continue;
            const uint8_t* q = image.at(nx, ny);
            if (q[3] == 0) continue;
            sum[0] += q[0];
            sum[1] += q[1];
            sum[2] += q[2];
            ++count;
        }
    }
    for (int c = 0; c < 3; ++c) p[c] = count ? uint8_t(sum[c] / count) : 0;
}

// Index of the first pixel from `from` on (below count) whose alpha is 0, or count.
int32_t next_transparent(const uint8_t* row, int32_t from, int32_t count) {
    int32_t x = from;
#if defined(__SSE2__)
    // Sixteen pixels a round: the byte-wise minimum of four blocks has a zero alpha byte
    // exactly when one of the sixteen pixels has.
    const __m128i zero = _mm_setzero_si128();
    for (; x + 16 <= count; x += 16) {
        const __m128i* at = reinterpret_cast<const __m128i*>(row + size_t(x) * 4);
        const __m128i low = _mm_min_epu8(_mm_loadu_si128(at), _mm_loadu_si128(at + 1));
        const __m128i high = _mm_min_epu8(_mm_loadu_si128(at + 2), _mm_loadu_si128(at + 3));
        if ((_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(low, high), zero)) & 0x8888) != 0) break;
    }
#endif
    for (; x < count; ++x)
        if (row[size_t(x) * 4 + 3] == 0) return x;
    return count;
}

}  // namespace

void bleed_edges(PixelImage& image) {
    const int32_t w = image.width;
    const int32_t h = image.height;
    if (w <= 0 || h <= 0) return;
    // Most pictures are opaque almost everywhere: the scan skips opaque runs quickly and
    // works only on the transparent pixels, in the same order as a pixel-by-pixel walk.
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* row = image.row(y);
        for (int32_t x = next_transparent(row, 0, w); x < w; x = next_transparent(row, x + 1, w))
            bleed_pixel(image, x, y);
    }
}

}  // namespace qnb
