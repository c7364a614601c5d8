// Texture buffers, mipmap levels and normal maps on the CPU.
#include "runtime/gfx2d/texture_build.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "runtime/gfx2d/sprite_store.h"

namespace qnb {

bool build_texture_buffer(const PixelImage& image, int32_t x, int32_t y, int32_t w, int32_t h,
                          int32_t max_size, TextureBuffer& out) {
    out = TextureBuffer{};
    if (w == 0) w = image.width - x;
    if (h == 0) h = image.height - y;
    if (max_size > 0) {
        w = std::min(w, max_size);
        h = std::min(h, max_size);
    }
    if (w < 1 || h < 1) return false;
    const int32_t tw = texture_side_for(w);
    const int32_t th = texture_side_for(h);
    try {
        out.texels.assign(size_t(tw) * size_t(th) * 4, 0);
    } catch (const std::bad_alloc&) {
        out = TextureBuffer{};
        return false;
    }
    out.width = tw;
    out.height = th;
    // Columns of the rectangle that lie inside the image.
    const int32_t c0 = std::max(0, -x);
    const int32_t c1 = std::min(w, image.width - x);
    if (c1 <= c0) return true;
    for (int32_t r = 0; r < h; ++r) {
        const int32_t source_row = y + h - 1 - r;
        if (source_row < 0 || source_row >= image.height) continue;
        std::memcpy(out.at(c0, r), image.at(x + c0, source_row), size_t(c1 - c0) * 4);
    }
    return true;
}

void make_square(TextureBuffer& b) {
    while (b.width > b.height) {
        const int32_t nw = b.width / 2;
        for (int32_t y = 0; y < b.height; ++y) {
            for (int32_t x = 0; x < nw; ++x) {
                const uint8_t* a = b.at(2 * x, y);
                const uint8_t* c = b.at(2 * x + 1, y);
                uint8_t* out = b.texels.data() + (size_t(y) * size_t(nw) + size_t(x)) * 4;
                for (int k = 0; k < 4; ++k) out[k] = uint8_t((a[k] + c[k]) / 2);
            }
        }
        b.width = nw;
        b.texels.resize(size_t(b.width) * size_t(b.height) * 4);
    }
    while (b.height > b.width) {
        const int32_t nh = b.height / 2;
        for (int32_t y = 0; y < nh; ++y) {
            for (int32_t x = 0; x < b.width; ++x) {
                const uint8_t* a = b.at(x, 2 * y);
                const uint8_t* c = b.at(x, 2 * y + 1);
                uint8_t* out = b.texels.data() + (size_t(y) * size_t(b.width) + size_t(x)) * 4;
                for (int k = 0; k < 4; ++k) out[k] = uint8_t((a[k] + c[k]) / 2);
            }
        }
        b.height = nh;
        b.texels.resize(size_t(b.width) * size_t(b.height) * 4);
    }
}

TextureBuffer next_mip_level(const TextureBuffer& level) {
    TextureBuffer next;
    next.width = std::max(1, level.width / 2);
    next.height = std::max(1, level.height / 2);
    next.texels.assign(size_t(next.width) * size_t(next.height) * 4, 0);
    const size_t row_bytes = size_t(level.width) * 4;
    for (int32_t y = 0; y < next.height; ++y) {
        const int32_t sy = 2 * y;
        const bool up = sy + 1 < level.height;
        const uint8_t* row0 = level.texels.data() + size_t(sy) * row_bytes;
        const uint8_t* row1 = up ? row0 + row_bytes : row0;
        uint8_t* out = next.at(0, y);
        for (int32_t x = 0; x < next.width; ++x, out += 4) {
            const int32_t sx = 2 * x;
            const bool right = sx + 1 < level.width;
            const uint8_t* p00 = row0 + size_t(sx) * 4;
            const uint8_t* p10 = p00 + 4;
            const uint8_t* p01 = row1 + size_t(sx) * 4;
            const uint8_t* p11 = p01 + 4;
            if (right && up) {
                for (int k = 0; k < 4; ++k) out[k] = uint8_t((4 * p00[k] + 2 * p10[k] + 2 * p01[k] + p11[k]) / 9);
            } else if (right) {
                for (int k = 0; k < 4; ++k) out[k] = uint8_t((2 * p00[k] + p10[k]) / 3);
            } else if (up) {
                for (int k = 0; k < 4; ++k) out[k] = uint8_t((2 * p00[k] + p01[k]) / 3);
            } else {
                for (int k = 0; k < 4; ++k) out[k] = p00[k];
            }
        }
    }
    return next;
}

void make_normal_map(TextureBuffer& b) {
    const int32_t w = b.width;
    const int32_t h = b.height;
    if (w <= 0 || h <= 0) return;
    std::vector<float> height(size_t(w) * size_t(h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) height[size_t(y) * size_t(w) + size_t(x)] = float(b.at(x, y)[2]) / 255.0f;
    auto hv = [&](int32_t x, int32_t y) {
        x = (x % w + w) % w;
        y = (y % h + h) % h;
        return height[size_t(y) * size_t(w) + size_t(x)];
    };
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const float left = hv(x - 1, y - 1) + 2 * hv(x - 1, y) + hv(x - 1, y + 1);
            const float right = hv(x + 1, y - 1) + 2 * hv(x + 1, y) + hv(x + 1, y + 1);
            const float next = hv(x - 1, y + 1) + 2 * hv(x, y + 1) + hv(x + 1, y + 1);
            const float previous = hv(x - 1, y - 1) + 2 * hv(x, y - 1) + hv(x + 1, y - 1);
            const float gx = left - right;
            const float gy = next - previous;
            const float n = 1.0f / std::sqrt(gx * gx + gy * gy + 1.0f);
            uint8_t* t = b.at(x, y);
            t[0] = uint8_t((gx * n + 1.0f) * 0.5f * 255.0f);
            t[1] = uint8_t((gy * n + 1.0f) * 0.5f * 255.0f);
            t[2] = uint8_t((n + 1.0f) * 0.5f * 255.0f);
        }
    }
}

}  // namespace qnb
