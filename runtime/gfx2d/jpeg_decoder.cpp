// The JPEG decoder through libjpeg's 6b interface, reading from memory (so memory files and
// pack members load like disk files). The library's default error exit ends the process; here
// it jumps back and the decode fails.
#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <memory>
#include <new>

#include <jpeglib.h>

#include "runtime/core/diagnostics.h"
#include "runtime/gfx2d/image_decoder.h"
#include "runtime/gfx2d/jpeg_error_jump.h"

namespace qnb {

namespace {

// State touched after setjmp lives on the heap so that it is still valid after a jump.
struct JpegDecode {
    std::vector<uint8_t> scanlines;
};

// Decodes the rows into the image, several per call. Rows the library does not deliver stay
// black and opaque, as from a zero-filled scanline buffer.
void read_rgba_rows(jpeg_decompress_struct& info, PixelImage& image) {
    constexpr JDIMENSION kRowsPerCall = 16;
    JSAMPROW rows[kRowsPerCall];
    while (info.output_scanline < info.output_height) {
        const JDIMENSION first = info.output_scanline;
        const JDIMENSION count = std::min(kRowsPerCall, info.output_height - first);
        for (JDIMENSION i = 0; i < count; ++i) rows[i] = image.row(int32_t(first + i));
        if (jpeg_read_scanlines(&info, rows, count) == 0) break;
    }
    for (int32_t y = int32_t(info.output_scanline); y < image.height; ++y) {
        uint8_t* out = image.row(y);
        for (int32_t x = 0; x < image.width; ++x, out += 4) {
            out[0] = out[1] = out[2] = 0;
            out[3] = 255;
        }
    }
}

}  // namespace

bool decode_jpeg(const uint8_t* data, size_t size, PixelImage& image) {
    image.clear();
    if (!data || size == 0) return false;
    auto state = std::make_unique<JpegDecode>();
    jpeg_decompress_struct info{};
    JpegErrorJump error{};
    info.err = install_jpeg_error_jump(error);
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        image.clear();
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (!PixelImage::acceptable_size(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.do_fancy_upsampling = FALSE;
#if defined(JCS_ALPHA_EXTENSIONS)
    // Colour and grey pictures decode straight into the RGBA rows (alpha 255): the library
    // converts with the same arithmetic as for plain RGB output, minus a copy of the picture.
    const bool direct = info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB ||
                        info.jpeg_color_space == JCS_GRAYSCALE;
    if (direct) info.out_color_space = JCS_EXT_RGBA;
#else
    const bool direct = false;
#endif
    jpeg_start_decompress(&info);

    const int components = info.output_components;
    if (components != 1 && components != 3 && components != 4) {
        write_log_format("JPEG: Channels: %d not supported!\n", components);
        jpeg_destroy_decompress(&info);
        return false;
    }
    const int32_t width = int32_t(info.output_width);
    const int32_t height = int32_t(info.output_height);
    const size_t row_bytes = size_t(width) * size_t(components);
    bool ok = image.resize(width, height);
    if (ok && direct) {
        read_rgba_rows(info, image);
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        image.alpha_from_file = false;
        return true;
    }
    if (ok) {
        try {
            state->scanlines.resize(row_bytes * size_t(height));
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    if (!ok) {
        jpeg_destroy_decompress(&info);
        image.clear();
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = state->scanlines.data() + size_t(info.output_scanline) * row_bytes;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);

    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* src = state->scanlines.data() + size_t(y) * row_bytes;
        uint8_t* out = image.row(y);
        for (int32_t x = 0; x < width; ++x, out += 4, src += components) {
            if (components == 1) {
                out[0] = out[1] = out[2] = src[0];
                out[3] = 255;
            } else if (components == 3) {
                out[0] = src[0];
                out[1] = src[1];
                out[2] = src[2];
                out[3] = 255;
            } else {
                out[0] = src[0];
                out[1] = src[1];
                out[2] = src[2];
                out[3] = src[3];
            }
        }
    }
    image.alpha_from_file = components == 4;
    return true;
}

}  // namespace qnb
