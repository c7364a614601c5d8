// Glyph measurement from font pictures.
#include "runtime/gfx2d/font_metrics.h"

#include "runtime/gfx2d/builtin_font.h"

namespace qnb {

// Cells are always a sixteenth of the width: a 128x256 picture gives 256 glyphs in 16 rows of 8x16
// cells, and a 256x128 one gives 128 glyphs in 8 rows of 16x16 cells.
FontGeometry font_geometry(int32_t w, int32_t h) {
    FontGeometry g;
    // An empty or negative size leaves every field 0, and measure_font treats that as no font.
    if (w <= 0 || h <= 0) return g;
    g.cell_width = w / 16;
    if (w < h) {
        g.glyph_count = 256;
        g.rows = 16;
    } else {
        g.glyph_count = 128;
        g.rows = 8;
    }
    g.cell_height = h / g.rows;
    return g;
}

namespace {

// True when any pixel of column x, from row y0 down through height rows, has nonzero alpha.
bool column_has_ink(const PixelImage& p, int32_t x, int32_t y0, int32_t height) {
    for (int32_t y = y0; y < y0 + height; ++y)
        if (p.at(x, y)[3] != 0) return true;
    return false;
}

}  // namespace

void measure_font(const PixelImage& picture, int32_t texture_width, FontMetrics& metrics) {
    metrics = FontMetrics{};
    const FontGeometry g = font_geometry(picture.width, picture.height);
    if (g.glyph_count == 0 || texture_width <= 0) return;
    const int32_t cw = g.cell_width, ch = g.cell_height;
    const float tw = float(texture_width);
    for (int32_t c = 0; c < g.glyph_count; ++c) {
        const int32_t column = c % 16, row = c / 16;
        const int32_t x0 = column * cw, y0 = row * ch;
        int32_t first = -1, last = -1;
        // Scans from the left for the first inked column, then from the right back to it. For
        // example, ink in columns 2..4 of an 8-wide cell gives left 2 and width 3, padded to 4
        // because 2+3 < 8.
        for (int32_t x = 0; x < cw && first < 0; ++x)
            if (column_has_ink(picture, x0 + x, y0, ch)) first = x;
        if (first >= 0) {
            for (int32_t x = cw - 1; x >= first && last < 0; --x)
                if (column_has_ink(picture, x0 + x, y0, ch)) last = x;
        }
        GlyphMetrics& m = metrics.glyphs[c];
        if (first < 0) {
            // Nothing drawn, but the glyph advances a whole cell.
            m.left = 0;
            m.width = cw;
            // The span has zero texture width, so nothing is sampled.
            m.s_left = m.s_right = float(column * cw) / tw;
        } else {
            m.left = first;
            m.width = last - first + 1;
            // One blank column of spacing when the cell has room for it.
            if (m.left + m.width < cw) m.width += 1;
            m.s_left = float(column * cw + m.left) / tw;
            m.s_right = float(column * cw + m.left + m.width) / tw;
        }
        // ' ' is measured before 'j', so this overwrites the space's own result with a span that
        // starts at s 0 and is as wide as the j's.
        if (c == 'j') {
            GlyphMetrics& space = metrics.glyphs[uint8_t(' ')];
            space.left = 0;
            space.width = m.width;
            space.s_left = 0.0f;
            space.s_right = m.s_right - m.s_left;
        }
        // The copy is taken as measured so far, so glyph 160 keeps the space's own metrics, set
        // before 'j' overwrote glyph 32.
        if (g.glyph_count == 128) metrics.glyphs[c + 128] = m;
    }
}

void builtin_font_metrics(FontMetrics& metrics) {
    const float tw = float(kBuiltinFontWidth);
    // The row is not used, so glyphs c and c+16 get the same s edges.
    for (int32_t c = 0; c < 256; ++c) {
        const int32_t column = c % 16;
        GlyphMetrics& m = metrics.glyphs[c];
        m.left = 0;
        m.width = kBuiltinCell;
        m.s_left = float(column * kBuiltinCell) / tw;
        m.s_right = float((column + 1) * kBuiltinCell) / tw;
    }
}

}  // namespace qnb
