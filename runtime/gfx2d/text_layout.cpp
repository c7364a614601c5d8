// Text strips and widths.
#include "runtime/gfx2d/text_layout.h"

#include <cmath>

namespace qnb {

void layout_text(std::string_view text, double x, double y, bool proportional, const SpriteSlot& picture,
                 const FontMetrics& metrics, std::vector<TextVertex>& out) {
    // Rounds the start up to a whole pixel (10.2 -> 11). Whether a code 0 stopped the text is not
    // passed on.
    double pen = std::ceil(x);
    layout_text_piece(text, &pen, y, proportional, picture, metrics, out);
}

bool layout_text_piece(std::string_view text, double* pen_io, double y, bool proportional, const SpriteSlot& picture,
                       const FontMetrics& metrics, std::vector<TextVertex>& out) {
    out.clear();
    const FontGeometry g = font_geometry(picture.width, picture.height);
    // Nothing is laid out, and the pen is left where it was.
    if (text.empty() || g.glyph_count == 0) return true;
    out.reserve(text.size() * 4);
    double pen = *pen_io;
    const float y0 = float(std::ceil(y)), y1 = y0 + float(g.cell_height);
    const float dt = picture.v_max / float(g.rows);
    const int32_t last_row = g.rows - 1;
    const float cell_s = picture.u_max / 16.0f;
    bool going_on = true;
    for (char ch : text) {
        // Byte values wrap round the font's glyph count: with 128 glyphs, byte 200 draws glyph 72.
        const int32_t g_code = int32_t(uint8_t(ch)) % g.glyph_count;
        if (g_code == 0) {
            // The pen is still stored below, just after the last glyph laid out before the 0.
            going_on = false;
            break;
        }
        // Glyph rows count from the top while t runs upward. Example: with 8 rows, glyph 65 is in
        // row 4, so its bottom t is dt x 3.
        const float tb = dt * float(last_row - g_code / 16), tt = tb + dt;
        float s0, s1;
        int32_t gw;
        if (proportional) {
            s0 = metrics.glyphs[g_code].s_left;
            s1 = metrics.glyphs[g_code].s_right;
            gw = metrics.glyphs[g_code].width;
        } else {
            s0 = float(g_code % 16) * cell_s;
            s1 = s0 + cell_s;
            gw = g.cell_width;
        }
        const float left = float(pen), right = float(pen + gw);
        // Bottom-left, top-left, bottom-right, top-right: the order one strip needs, so the next
        // glyph's left edge meets this one's right edge.
        out.push_back({left, y1, 0.0f, s0, tb});
        out.push_back({left, y0, 0.0f, s0, tt});
        out.push_back({right, y1, 0.0f, s1, tb});
        out.push_back({right, y0, 0.0f, s1, tt});
        pen += gw;
    }
    *pen_io = pen;
    return going_on;
}

int32_t text_width_in(std::string_view text, bool proportional, const SpriteSlot& picture,
                      const FontMetrics& metrics) {
    // Fixed cells: the font picture holds 16 glyphs per row, so the cell width is width / 16 in
    // integer division.
    if (!proportional) return int32_t(text.size()) * (picture.width / 16);
    int64_t sum = 0;
    for (char ch : text) sum += metrics.glyphs[uint8_t(ch)].width;
    // Summed in 64 bits and clamped, so a very long text cannot overflow the int32_t result.
    return int32_t(sum > INT32_MAX ? INT32_MAX : sum);
}

}  // namespace qnb
