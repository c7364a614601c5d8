// The picture-to-texture steps written as plain per-pixel loops, the way they were before the
// vectorised ones replaced them. The tests hold the runtime's results to these byte for byte.
#pragma once

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

#include "runtime/gfx2d/pixel_image.h"
#include "runtime/gfx2d/sprite_store.h"

namespace qnb::reference {

// RGBA texels, row 0 at the bottom.
struct Texels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bytes;

    uint8_t* at(int32_t x, int32_t y) { return bytes.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
    const uint8_t* at(int32_t x, int32_t y) const {
        return bytes.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
    }
};

// Decodes to the library's own colour space (RGB or grey), then widens to RGBA with alpha 255
// (CMYK copied as it is). False when the library fails or the component count is not 1, 3, 4.
inline bool decode_jpeg(const std::vector<uint8_t>& file, PixelImage& image) {
    struct ErrorJump {
        jpeg_error_mgr manager;
        jmp_buf jump;
    } error{};
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = [](j_common_ptr common) {
        longjmp(reinterpret_cast<ErrorJump*>(common->err)->jump, 1);
    };
    error.manager.output_message = [](j_common_ptr) {};
    std::vector<uint8_t> scanlines;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    info.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&info);
    const int components = info.output_components;
    if (components != 1 && components != 3 && components != 4) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const int32_t width = int32_t(info.output_width), height = int32_t(info.output_height);
    const size_t row_bytes = size_t(width) * size_t(components);
    scanlines.assign(row_bytes * size_t(height), 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = scanlines.data() + size_t(info.output_scanline) * row_bytes;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    image.resize(width, height);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* src = scanlines.data() + size_t(y) * row_bytes;
        uint8_t* out = image.row(y);
        for (int32_t x = 0; x < width; ++x, out += 4, src += components) {
            out[0] = src[0];
            out[1] = components == 1 ? src[0] : src[1];
            out[2] = components == 1 ? src[0] : src[2];
            out[3] = components == 4 ? src[3] : 255;
        }
    }
    image.alpha_from_file = components == 4;
    return true;
}

// Every transparent pixel takes the average colour of its opaque neighbours strictly inside.
inline void bleed_edges(PixelImage& image) {
    const int32_t w = image.width, h = image.height;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* p = image.at(x, y);
            if (p[3] != 0) continue;
            uint32_t sum[3] = {0, 0, 0}, count = 0;
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    const int32_t nx = x + dx, ny = y + dy;
                    if ((dx == 0 && dy == 0) || nx <= 0 || ny <= 0 || nx >= w - 1 || ny >= h - 1) continue;
                    const uint8_t* q = image.at(nx, ny);
                    if (q[3] == 0) continue;
                    for (int c = 0; c < 3; ++c) sum[c] += q[c];
                    ++count;
                }
            for (int c = 0; c < 3; ++c) p[c] = count ? uint8_t(sum[c] / count) : 0;
        }
    }
}

// The rectangle copied bottom row first into a zero-filled power-of-two buffer.
inline Texels texture_buffer(const PixelImage& image, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (w == 0) w = image.width - x;
    if (h == 0) h = image.height - y;
    Texels out;
    out.width = texture_side_for(w);
    out.height = texture_side_for(h);
    out.bytes.assign(size_t(out.width) * size_t(out.height) * 4, 0);
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < w; ++c) {
            const int32_t sx = x + c, sy = y + h - 1 - r;
            if (sx >= 0 && sy >= 0 && sx < image.width && sy < image.height)
                std::memcpy(out.at(c, r), image.at(sx, sy), 4);
        }
    return out;
}

// Halves the width while it exceeds the height, then the height while it exceeds the width,
// by pair averages rounded down (square for power-of-two sides).
inline void make_square(Texels& b) {
    for (bool wide = true; b.width != b.height;) {
        wide = wide && b.width > b.height;
        if (!wide && b.height <= b.width) break;
        Texels next;
        next.width = wide ? b.width / 2 : b.width;
        next.height = wide ? b.height : b.height / 2;
        next.bytes.resize(size_t(next.width) * size_t(next.height) * 4);
        for (int32_t y = 0; y < next.height; ++y)
            for (int32_t x = 0; x < next.width; ++x) {
                const uint8_t* a = wide ? b.at(2 * x, y) : b.at(x, 2 * y);
                const uint8_t* c = wide ? b.at(2 * x + 1, y) : b.at(x, 2 * y + 1);
                for (int k = 0; k < 4; ++k) next.at(x, y)[k] = uint8_t((a[k] + c[k]) / 2);
            }
        b = next;
    }
}

// The 4-2-2-1 weighted 2 x 2 average, with the one-neighbour and no-neighbour rules.
inline Texels next_mip_level(const Texels& level) {
    Texels next;
    next.width = level.width / 2 > 0 ? level.width / 2 : 1;
    next.height = level.height / 2 > 0 ? level.height / 2 : 1;
    next.bytes.resize(size_t(next.width) * size_t(next.height) * 4);
    for (int32_t y = 0; y < next.height; ++y)
        for (int32_t x = 0; x < next.width; ++x) {
            const bool right = 2 * x + 1 < level.width, up = 2 * y + 1 < level.height;
            const uint8_t* p00 = level.at(2 * x, 2 * y);
            uint8_t* out = next.at(x, y);
            for (int k = 0; k < 4; ++k) {
                const int p10 = right ? level.at(2 * x + 1, 2 * y)[k] : 0;
                const int p01 = up ? level.at(2 * x, 2 * y + 1)[k] : 0;
                const int p11 = right && up ? level.at(2 * x + 1, 2 * y + 1)[k] : 0;
                if (right && up)
                    out[k] = uint8_t((4 * p00[k] + 2 * p10 + 2 * p01 + p11) / 9);
                else if (right || up)
                    out[k] = uint8_t((2 * p00[k] + p10 + p01) / 3);
                else
                    out[k] = p00[k];
            }
        }
    return next;
}

}  // namespace qnb::reference
