// Bitmap-font measurements: cell geometry from the picture's size, and per-glyph widths found
// in the pixels so text can be printed proportionally. Pure; no OpenGL.
#pragma once

#include <cstdint>

#include "runtime/gfx2d/pixel_image.h"

namespace qnb {

struct GlyphMetrics {
    int32_t left = 0;     // first used column inside the cell
    int32_t width = 0;    // advance in pixels
    float s_left = 0.0f;  // texture s of the glyph's left and right edges
    float s_right = 0.0f;
};

struct FontMetrics {
    GlyphMetrics glyphs[256];
};

// A font picture is 16 cells wide; narrower than tall it holds 256 glyphs in 16 rows, else
// 128 glyphs in 8 rows.
struct FontGeometry {
    int32_t cell_width = 0;
    int32_t cell_height = 0;
    int32_t glyph_count = 0;  // 128 or 256
    int32_t rows = 0;         // 8 or 16
};
FontGeometry font_geometry(int32_t picture_width, int32_t picture_height);

// Measures every glyph of the picture; `texture_width` is the power-of-two width the picture
// is uploaded with. The space advances as far as "j"; a 128-glyph font repeats glyphs 0..127
// as 128..255.
void measure_font(const PixelImage& picture, int32_t texture_width, FontMetrics& metrics);

// Metrics of the built-in font: every glyph a whole 8-pixel cell.
void builtin_font_metrics(FontMetrics& metrics);

}  // namespace qnb
