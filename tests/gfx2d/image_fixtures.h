// Small picture files made in memory for the decoder tests: BMPs of every layout, PNGs of every
// colour type through libpng, JPEGs through libjpeg.
#pragma once

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace qnb::fixtures {

inline void put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
inline void put32(std::vector<uint8_t>& v, uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}

struct BmpSpec {
    int32_t width = 0;
    int32_t height = 0;  // negative: top-down
    uint16_t bits = 24;
    bool core_header = false;
    uint32_t compression = 0;
    std::vector<uint32_t> palette;  // 0xRRGGBB
    std::vector<uint32_t> masks;    // bit-field masks written after the header (R, G, B)
    // Pixel rows as stored in the file, in file order, each unpadded; padding is added here.
    std::vector<std::vector<uint8_t>> file_rows;
};

inline std::vector<uint8_t> make_bmp(const BmpSpec& s) {
    std::vector<uint8_t> header;
    // Hostile sizes carry no real rows, so the stride only needs to be right for sane widths.
    const uint32_t stride = s.width > 0 && s.width < 65536 ? ((uint32_t(s.width) * s.bits + 31) / 32) * 4 : 0;
    std::vector<uint8_t> info;
    if (s.core_header) {
        put32(info, 12);
        put16(info, uint32_t(s.width));
        put16(info, uint32_t(s.height));
        put16(info, 1);
        put16(info, s.bits);
        for (uint32_t c : s.palette) {
            info.push_back(uint8_t(c));
            info.push_back(uint8_t(c >> 8));
            info.push_back(uint8_t(c >> 16));
        }
    } else {
        put32(info, 40);
        put32(info, uint32_t(s.width));
        put32(info, uint32_t(s.height));
        put16(info, 1);
        put16(info, s.bits);
        put32(info, s.compression);
        put32(info, 0);
        put32(info, 2835);
        put32(info, 2835);
        put32(info, uint32_t(s.palette.size()));
        put32(info, 0);
        for (uint32_t m : s.masks) put32(info, m);
        for (uint32_t c : s.palette) {
            info.push_back(uint8_t(c));
            info.push_back(uint8_t(c >> 8));
            info.push_back(uint8_t(c >> 16));
            info.push_back(0);
        }
    }
    std::vector<uint8_t> pixels;
    for (const auto& row : s.file_rows) {
        std::vector<uint8_t> padded = row;
        padded.resize(stride, 0);
        pixels.insert(pixels.end(), padded.begin(), padded.end());
    }
    std::vector<uint8_t> file{'B', 'M'};
    put32(file, uint32_t(14 + info.size() + pixels.size()));
    put32(file, 0);
    put32(file, uint32_t(14 + info.size()));
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

// A PNG of any colour type and depth; `samples` holds the raw samples row by row (16-bit samples
// big-endian, sub-byte samples packed as libpng expects).
struct PngSpec {
    uint32_t width = 0;
    uint32_t height = 0;
    int colour_type = PNG_COLOR_TYPE_RGB;
    int depth = 8;
    bool interlaced = false;
    std::vector<png_color> palette;
    std::vector<uint8_t> trns;  // palette alphas
    std::vector<uint8_t> samples;
};

inline void png_append(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
inline void png_flush_none(png_structp) {}

inline std::vector<uint8_t> make_png(const PngSpec& s) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, png_append, png_flush_none);
    png_set_IHDR(png, info, s.width, s.height, s.depth, s.colour_type,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), int(s.palette.size()));
    if (!s.trns.empty()) png_set_tRNS(png, info, s.trns.data(), int(s.trns.size()), nullptr);
    png_write_info(png, info);
    size_t row_bytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows(s.height);
    for (uint32_t y = 0; y < s.height; ++y) {
        rows[y] = const_cast<png_bytep>(s.samples.data() + y * row_bytes);
    }
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A JPEG of 1 to 4 components from packed samples (2: unknown colour space, 4: CMYK);
// progressive on request. Three components are stored as YCbCr with the luma sampled
// luma_h x luma_v times the chroma, or as RGB when rgb_stored is set.
inline std::vector<uint8_t> make_jpeg(int width, int height, int components,
                                      const std::vector<uint8_t>& samples, bool progressive,
                                      int quality = 95, int luma_h = 2, int luma_v = 2, bool rgb_stored = false) {
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB
                                          : components == 4 ? JCS_CMYK : JCS_UNKNOWN;
    jpeg_set_defaults(&info);
    if (components == 2) jpeg_set_colorspace(&info, JCS_UNKNOWN);
    if (components == 3 && rgb_stored) jpeg_set_colorspace(&info, JCS_RGB);
    if (components == 3 && !rgb_stored) {
        info.comp_info[0].h_samp_factor = luma_h;
        info.comp_info[0].v_samp_factor = luma_v;
    }
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + info.next_scanline * width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    free(buffer);
    return out;
}

}  // namespace qnb::fixtures
