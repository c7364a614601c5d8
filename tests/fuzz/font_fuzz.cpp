// Font pictures: glyph measurement over arbitrary pixels and picture sizes. The input is two
// little-endian 16-bit sizes followed by RGBA pixels (missing pixels are transparent black), so
// the measurement is reached without a decoder in front of it.
#include <cstdlib>
#include <cstring>

#include "runtime/gfx2d/font_metrics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    int32_t width = 1 + int32_t((data[0] | data[1] << 8) % 512);
    int32_t height = 1 + int32_t((data[2] | data[3] << 8) % 512);
    qnb::PixelImage picture;
    if (!picture.resize(width, height)) return 0;
    std::memset(picture.pixels.data(), 0, picture.pixels.size());
    std::memcpy(picture.pixels.data(), data + 4, std::min(size - 4, picture.pixels.size()));
    picture.alpha_from_file = false;
    int32_t texture_width = 1;
    while (texture_width < width) texture_width *= 2;
    qnb::FontMetrics metrics;
    qnb::measure_font(picture, texture_width, metrics);
    qnb::FontGeometry geometry = qnb::font_geometry(width, height);
    for (const qnb::GlyphMetrics& glyph : metrics.glyphs) {
        if (glyph.width < 0 || glyph.left < 0) std::abort();
        if (geometry.cell_width > 0 && glyph.left > geometry.cell_width) std::abort();
    }
    return 0;
}
