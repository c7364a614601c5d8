// Texture buffers, mipmap levels and normal maps on the CPU.
#include "runtime/gfx2d/texture_build.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>  // Required for: SSE2 intrinsics (always there on x86-64)
#include <xmmintrin.h>  // Required for: _mm_shuffle_ps
#endif

#include "runtime/gfx2d/sprite_store.h"

namespace qnb {

namespace {

// (x * kNinth) >> 16 is x / 9 rounded down for every x a 2 x 2 block can sum to.
constexpr uint32_t kNinth = 7282;
// Block sums weigh four texels by 4, 2, 2 and 1, so they reach 9 * 255 at most; e.g. 2295 * 7282
// >> 16 is 255, and 9 gives 1, as exact division would.
constexpr bool ninth_is_exact() {
    for (uint32_t x = 0; x <= 9 * 255; ++x)
        if ((x * kNinth) >> 16 != x / 9) return false;
    return true;
}
static_assert(ninth_is_exact());

#if defined(__SSE2__)
// Texels 0, 2, 4, 6 and 1, 3, 5, 7 of the eight in a and b.
inline __m128i even_texels(__m128i a, __m128i b) {
    // Each 32-bit lane is one RGBA texel; the shuffle takes lanes 0 and 2 of a, then lanes 0 and 2
    // of b (texels 4 and 6).
    return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(2, 0, 2, 0)));
}
inline __m128i odd_texels(__m128i a, __m128i b) {
    return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(3, 1, 3, 1)));
}
// (a + b) / 2 per byte, rounded down (the pavgb instruction rounds up).
inline __m128i average_down(__m128i a, __m128i b) {
    const __m128i low_bits = _mm_set1_epi8(0x7F);
    // (a & b) + ((a ^ b) >> 1) is the rounded-down average with no overflow; the 16-bit shift
    // carries a bit from the next byte into bit 7, which the 0x7F mask removes. E.g. 3 and 4 give
    // 0 + 3 = 3.
    return _mm_add_epi8(_mm_and_si128(a, b), _mm_and_si128(_mm_srli_epi16(_mm_xor_si128(a, b), 1), low_bits));
}
#endif

// Output texels [0, count) of a row of horizontal pair averages; in place is allowed, as each
// output lies at or before the pair it is made from.
void average_texel_pairs(const uint8_t* in, uint8_t* out, int32_t count) {
    int32_t x = 0;
#if defined(__SSE2__)
    // Each round reads eight input texels (32 bytes) and writes four.
    for (; x + 4 <= count; x += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + size_t(x) * 8));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + size_t(x) * 8 + 16));
        const __m128i average = average_down(even_texels(a, b), odd_texels(a, b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + size_t(x) * 4), average);
    }
#endif
    for (; x < count; ++x)
        for (int k = 0; k < 4; ++k) out[x * 4 + k] = uint8_t((in[x * 8 + k] + in[x * 8 + 4 + k]) / 2);
}

// A row of per-byte averages of two rows, `bytes` long; out may be a.
void average_rows(const uint8_t* a, const uint8_t* b, uint8_t* out, size_t bytes) {
    size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes a round; the scalar loop below finishes any tail with the same rounding.
    for (; i + 16 <= bytes; i += 16) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), average_down(va, vb));
    }
#endif
    for (; i < bytes; ++i) out[i] = uint8_t((a[i] + b[i]) / 2);
}

// One output row of a level whose blocks all have both neighbours: count texels from the
// pairs of row0 and row1.
void reduce_full_blocks(const uint8_t* row0, const uint8_t* row1, uint8_t* out, int32_t count) {
    int32_t x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i ninth = _mm_set1_epi16(int16_t(kNinth));
    // Four output texels a round, their bytes widened to 16 bits in two halves.
    auto weighted = [&](__m128i p00, __m128i p10, __m128i p01, __m128i p11) {
        // Weights 4, 2, 2 and 1 sum to at most 2295, which fits in 16 bits; _mm_mulhi_epu16 keeps
        // the high half of x * kNinth, which is (x * kNinth) >> 16, the exact x / 9 by the
        // static_assert.
        const __m128i sides = _mm_slli_epi16(_mm_add_epi16(p10, p01), 1);
        return _mm_mulhi_epu16(_mm_add_epi16(_mm_add_epi16(_mm_slli_epi16(p00, 2), sides), p11), ninth);
    };
    for (; x + 4 <= count; x += 4) {
        const size_t at = size_t(x) * 8;
        const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row0 + at));
        const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row0 + at + 16));
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row1 + at));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row1 + at + 16));
        const __m128i p00 = even_texels(a0, a1), p10 = odd_texels(a0, a1);
        const __m128i p01 = even_texels(b0, b1), p11 = odd_texels(b0, b1);
        // The low unpack widens the first two texels' bytes and the high unpack the last two; the
        // results are at most 255, so _mm_packus_epi16 never saturates.
        const __m128i low = weighted(_mm_unpacklo_epi8(p00, zero), _mm_unpacklo_epi8(p10, zero),
                                     _mm_unpacklo_epi8(p01, zero), _mm_unpacklo_epi8(p11, zero));
        const __m128i high = weighted(_mm_unpackhi_epi8(p00, zero), _mm_unpackhi_epi8(p10, zero),
                                      _mm_unpackhi_epi8(p01, zero), _mm_unpackhi_epi8(p11, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + size_t(x) * 4), _mm_packus_epi16(low, high));
    }
#endif
    for (; x < count; ++x) {
        const uint8_t* p00 = row0 + size_t(x) * 8;
        const uint8_t* p01 = row1 + size_t(x) * 8;
        for (int k = 0; k < 4; ++k) {
            // p00[4 + k] is the right neighbour in row0, p01 the texel in row1, and p01[4 + k] the
            // diagonal one.
            const uint32_t sum = 4u * p00[k] + 2u * p00[4 + k] + 2u * p01[k] + p01[4 + k];
            out[x * 4 + k] = uint8_t((sum * kNinth) >> 16);
        }
    }
}

// The next level of a width x height level into out (next width x next height texels).
void reduce_level(const uint8_t* level, int32_t width, int32_t height, uint8_t* out) {
    // A side of 1 stays 1; an odd side rounds down, so with width 5 the full-block path reads
    // columns 0 to 3 only.
    const int32_t next_width = std::max(1, width / 2);
    const int32_t next_height = std::max(1, height / 2);
    const size_t row_bytes = size_t(width) * 4;
    for (int32_t y = 0; y < next_height; ++y) {
        const int32_t sy = 2 * y;
        const bool up = sy + 1 < height;
        const uint8_t* row0 = level + size_t(sy) * row_bytes;
        // With no second row, row1 aliases row0 and is read only when up is true, which it is not.
        const uint8_t* row1 = up ? row0 + row_bytes : row0;
        uint8_t* row_out = out + size_t(y) * size_t(next_width) * 4;
        // A level at least 2 wide and 2 high has both neighbours for every block.
        if (up && width >= 2) {
            reduce_full_blocks(row0, row1, row_out, next_width);
            continue;
        }
        for (int32_t x = 0; x < next_width; ++x, row_out += 4) {
            const int32_t sx = 2 * x;
            const bool right = sx + 1 < width;
            const uint8_t* p00 = row0 + size_t(sx) * 4;
            const uint8_t* p10 = p00 + 4;
            const uint8_t* p01 = row1 + size_t(sx) * 4;
            if (right) {
                // Only a right neighbour: weights 2 and 1 over 3, e.g. 90 and 30 give (180 + 30) /
                // 3 = 70.
                for (int k = 0; k < 4; ++k) row_out[k] = uint8_t((2 * p00[k] + p10[k]) / 3);
            } else if (up) {
                for (int k = 0; k < 4; ++k) row_out[k] = uint8_t((2 * p00[k] + p01[k]) / 3);
            } else {
                // A 1 x 1 level passes its single texel through.
                for (int k = 0; k < 4; ++k) row_out[k] = p00[k];
            }
        }
    }
}

}  // namespace

bool build_texture_buffer(const PixelImage& image, int32_t x, int32_t y, int32_t w, int32_t h,
                          int32_t max_size, TextureBuffer& out) {
    // Cleared first, so every false return leaves an empty buffer.
    out = TextureBuffer{};
    // A side of 0 reaches from x or y to the image's edge.
    if (w == 0) w = image.width - x;
    if (h == 0) h = image.height - y;
    // A max_size of 0 or less places no cap on the rectangle.
    if (max_size > 0) {
        w = std::min(w, max_size);
        h = std::min(h, max_size);
    }
    if (w < 1 || h < 1) return false;
    const int32_t tw = texture_side_for(w);
    const int32_t th = texture_side_for(h);
    // A failed allocation returns false rather than letting std::bad_alloc escape.
    try {
        out.texels.resize(size_t(tw) * size_t(th) * 4);
    } catch (const std::bad_alloc&) {
        out = TextureBuffer{};
        return false;
    }
    out.width = tw;
    out.height = th;
    // Columns of the rectangle that lie inside the image; everything else is transparent
    // black. Only the bytes no picture row covers are cleared.
    const int32_t c0 = std::max(0, -x);
    // c0 skips columns left of the image (x = -3 gives c0 = 3); c1 stops at the image's right edge
    // and never falls below c0, so the copy length is never negative.
    const int32_t c1 = std::max(c0, std::min(w, image.width - x));
    const size_t row_bytes = size_t(tw) * 4;
    for (int32_t r = 0; r < th; ++r) {
        uint8_t* row = out.texels.data() + size_t(r) * row_bytes;
        // Buffer row 0 is the rectangle's bottom row, so texels go bottom row first: with y = 10
        // and h = 4, row 0 copies image row 13.
        const int32_t source_row = y + h - 1 - r;
        // Rows past h, rows outside the image, or a rectangle with no columns in it are zeroed
        // whole.
        if (r >= h || source_row < 0 || source_row >= image.height || c1 == c0) {
            std::memset(row, 0, row_bytes);
            continue;
        }
        std::memset(row, 0, size_t(c0) * 4);
        std::memcpy(row + size_t(c0) * 4, image.at(x + c0, source_row), size_t(c1 - c0) * 4);
        std::memset(row + size_t(c1) * 4, 0, row_bytes - size_t(c1) * 4);
    }
    return true;
}

void make_square(TextureBuffer& b) {
    while (b.width > b.height) {
        const int32_t nw = b.width / 2;
        for (int32_t y = 0; y < b.height; ++y)
            average_texel_pairs(b.at(0, y), b.texels.data() + size_t(y) * size_t(nw) * 4, nw);
        b.width = nw;
        b.texels.resize(size_t(b.width) * size_t(b.height) * 4);
    }
    while (b.height > b.width) {
        const int32_t nh = b.height / 2;
        for (int32_t y = 0; y < nh; ++y)
            average_rows(b.at(0, 2 * y), b.at(0, 2 * y + 1), b.at(0, y), size_t(b.width) * 4);
        b.height = nh;
        b.texels.resize(size_t(b.width) * size_t(b.height) * 4);
    }
}

TextureBuffer next_mip_level(const TextureBuffer& level) {
    TextureBuffer next;
    next.width = std::max(1, level.width / 2);
    next.height = std::max(1, level.height / 2);
    next.texels.resize(size_t(next.width) * size_t(next.height) * 4);
    reduce_level(level.texels.data(), level.width, level.height, next.texels.data());
    return next;
}

bool build_mip_chain(const TextureBuffer& top, MipChain& chain) {
    chain.levels.clear();
    chain.texels.clear();
    int32_t w = top.width, h = top.height;
    size_t total = 0;
    // Sizes come first so all levels share one allocation: 8 x 2 gives 4 x 1, 2 x 1 and 1 x 1 at
    // offsets 0, 16 and 24, 28 bytes in all.
    while (w > 1 || h > 1) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        chain.levels.push_back({w, h, total});
        total += size_t(w) * size_t(h) * 4;
    }
    try {
        chain.texels.resize(total);
    } catch (const std::bad_alloc&) {
        chain.levels.clear();
        return false;
    }
    const uint8_t* source = top.texels.data();
    w = top.width;
    h = top.height;
    // Each level is reduced from the previous level's output, not from top.
    for (const MipChain::Level& level : chain.levels) {
        uint8_t* out = chain.texels.data() + level.offset;
        reduce_level(source, w, h, out);
        source = out;
        w = level.width;
        h = level.height;
    }
    return true;
}

void make_normal_map(TextureBuffer& b) {
    const int32_t w = b.width;
    const int32_t h = b.height;
    if (w <= 0 || h <= 0) return;
    std::vector<float> height(size_t(w) * size_t(h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) height[size_t(y) * size_t(w) + size_t(x)] = float(b.at(x, y)[2]) / 255.0f;
    auto hv = [&](int32_t x, int32_t y) {
        // The map wraps around its edges; the double modulo handles negatives, e.g. x = -1 with w
        // = 64 gives 63.
        x = (x % w + w) % w;
        y = (y % h + h) % h;
        return height[size_t(y) * size_t(w) + size_t(x)];
    };
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            // Sobel weights 1, 2, 1 over each side's three neighbours give the gradients gx and
            // gy.
            const float left = hv(x - 1, y - 1) + 2 * hv(x - 1, y) + hv(x - 1, y + 1);
            const float right = hv(x + 1, y - 1) + 2 * hv(x + 1, y) + hv(x + 1, y + 1);
            const float next = hv(x - 1, y + 1) + 2 * hv(x, y + 1) + hv(x + 1, y + 1);
            const float previous = hv(x - 1, y - 1) + 2 * hv(x, y - 1) + hv(x + 1, y - 1);
            const float gx = left - right;
            const float gy = next - previous;
            // n normalises the vector (gx, gy, 1), and is also its z component.
            const float n = 1.0f / std::sqrt(gx * gx + gy * gy + 1.0f);
            uint8_t* t = b.at(x, y);
            // Components in -1..1 map to 0..255; a flat area (gx = gy = 0, n = 1) gives 127, 127,
            // 255.
            t[0] = uint8_t((gx * n + 1.0f) * 0.5f * 255.0f);
            t[1] = uint8_t((gy * n + 1.0f) * 0.5f * 255.0f);
            t[2] = uint8_t((n + 1.0f) * 0.5f * 255.0f);
        }
    }
}

}  // namespace qnb
