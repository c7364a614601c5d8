#include "runtime/gfx2d/font_metrics.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/gfx2d/builtin_font.h"
#include "runtime/gfx2d/text_layout.h"

namespace qnb {
namespace {

TEST(FontGeometry, CellsFromPictureSize) {
    struct Case { int w, h, cw, ch, count; };
    const Case cases[] = {
        {256, 128, 16, 16, 128},  // wider than tall: 8 rows
        {128, 256, 8, 16, 256},   // taller than wide: 16 rows
        {256, 256, 16, 32, 128},  // square: 8 rows
        {0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const FontGeometry g = font_geometry(c.w, c.h);
        EXPECT_EQ(g.cell_width, c.cw) << c.w << "x" << c.h;
        EXPECT_EQ(g.cell_height, c.ch) << c.w << "x" << c.h;
        EXPECT_EQ(g.glyph_count, c.count) << c.w << "x" << c.h;
    }
}

// A 128-glyph font of 8 x 8 cells (128 x 64) with ink in chosen columns of chosen glyphs.
PixelImage font_picture(const std::vector<std::tuple<int, int, int>>& ink) {  // glyph, first, last column
    PixelImage p;
    p.resize(128, 64);
    std::fill(p.pixels.begin(), p.pixels.end(), 0);
    for (auto [glyph, first, last] : ink) {
        for (int x = first; x <= last; ++x) {
            uint8_t* px = p.at((glyph % 16) * 8 + x, (glyph / 16) * 8 + 3);  // one row of ink
            px[0] = px[1] = px[2] = px[3] = 255;
        }
    }
    return p;
}

TEST(FontMetricsMeasure, InkSpanSpacingAndBlankCells) {
    const PixelImage p = font_picture({{'A', 2, 5}, {'W', 0, 7}, {'j', 3, 4}});
    FontMetrics m;
    measure_font(p, 128, m);
    // Columns 2..5: left 2, width 4 + 1 spacing column.
    EXPECT_EQ(m.glyphs[uint8_t('A')].left, 2);
    EXPECT_EQ(m.glyphs[uint8_t('A')].width, 5);
    EXPECT_FLOAT_EQ(m.glyphs[uint8_t('A')].s_left, (1 * 8 + 2) / 128.0f);   // 'A' = 65: column 1
    EXPECT_FLOAT_EQ(m.glyphs[uint8_t('A')].s_right, (1 * 8 + 7) / 128.0f);
    // Columns 0..7 fill the cell: no spacing column.
    EXPECT_EQ(m.glyphs[uint8_t('W')].width, 8);
    // A blank cell advances a whole cell and draws nothing.
    EXPECT_EQ(m.glyphs[uint8_t('B')].width, 8);
    EXPECT_EQ(m.glyphs[uint8_t('B')].s_left, m.glyphs[uint8_t('B')].s_right);
    // The space advances as far as "j" (2 + 1).
    EXPECT_EQ(m.glyphs[uint8_t(' ')].width, 3);
    EXPECT_EQ(m.glyphs[uint8_t(' ')].s_left, 0.0f);
    EXPECT_FLOAT_EQ(m.glyphs[uint8_t(' ')].s_right, 3 / 128.0f);
    // A 128-glyph font repeats 0..127 as 128..255.
    EXPECT_EQ(m.glyphs['A' + 128].width, 5);
    EXPECT_FLOAT_EQ(m.glyphs['A' + 128].s_left, m.glyphs[uint8_t('A')].s_left);
}

TEST(FontMetricsMeasure, TextWidthsProportionalAndFixed) {
    const PixelImage p = font_picture({{'i', 3, 3}, {'m', 0, 6}});
    FontMetrics m;
    measure_font(p, 128, m);
    SpriteSlot picture;
    picture.width = 128;
    picture.height = 64;
    EXPECT_EQ(text_width_in("mi", true, picture, m), 8 + 2);
    EXPECT_EQ(text_width_in("mi", false, picture, m), 16);  // length times the cell width
    EXPECT_EQ(text_width_in("", true, picture, m), 0);
}

TEST(BuiltinFont, PictureHasDotsOutlinesAndBlankControlGlyphs) {
    PixelImage p;
    draw_builtin_font(p);
    ASSERT_EQ(p.width, 128);
    ASSERT_EQ(p.height, 64);
    auto px = [&](int x, int y) { const uint8_t* q = p.at(x, y); return std::array<int, 4>{q[0], q[1], q[2], q[3]}; };
    // Glyph 'T' (84: column 4, row 5): the top bar is row 0 of the pattern, cell row 1.
    const int cx = 4 * 8, cy = 5 * 8;
    for (int c = 0; c < 5; ++c) EXPECT_EQ(px(cx + 1 + c, cy + 1), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ(px(cx, cy + 1), (std::array<int, 4>{8, 8, 8, 255}));       // outline left of the bar
    EXPECT_EQ(px(cx + 3, cy + 6), (std::array<int, 4>{8, 8, 8, 255}));   // below the stem's end
    EXPECT_EQ(px(cx + 1, cy + 4), (std::array<int, 4>{0, 0, 0, 0}));     // clear, far from dots
    // Glyphs 0..31 and the space are blank; every other glyph has at least one dot.
    for (int c = 0; c < 128; ++c) {
        int dots = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) dots += px((c % 16) * 8 + x, (c / 16) * 8 + y)[0] == 255;
        if (c <= 32) {
            EXPECT_EQ(dots, 0) << c;
        } else {
            EXPECT_GT(dots, 0) << c;
        }
    }
    // Dots and outline stay inside their cell: column 7 of every cell is left clear.
    for (int c = 0; c < 128; ++c)
        for (int y = 0; y < 8; ++y) EXPECT_EQ(px((c % 16) * 8 + 7, (c / 16) * 8 + y)[3], 0) << c;
    // The design keeps distinct glyphs distinct.
    for (int a = 33; a < 128; ++a)
        for (int b = a + 1; b < 128; ++b) EXPECT_NE(builtin_glyph_pattern(a), builtin_glyph_pattern(b)) << a << " " << b;
}

TEST(BuiltinFont, MetricsSpanWholeCells) {
    FontMetrics m;
    builtin_font_metrics(m);
    EXPECT_EQ(m.glyphs[uint8_t(' ')].width, 8);  // the space is not treated specially
    EXPECT_EQ(m.glyphs[uint8_t('j')].width, 8);
    EXPECT_FLOAT_EQ(m.glyphs[17].s_left, 8 / 128.0f);
    EXPECT_FLOAT_EQ(m.glyphs[17].s_right, 16 / 128.0f);
}

TEST(TextLayout, OneStripFourVerticesPerGlyph) {
    SpriteSlot picture;  // 128 x 64 font in a 128 x 64 texture
    picture.width = 128;
    picture.height = 64;
    picture.tex_width = 128;
    picture.tex_height = 64;
    picture.u_max = 1.0f;
    picture.v_max = 1.0f;
    FontMetrics m;
    builtin_font_metrics(m);
    std::vector<TextVertex> strip;
    layout_text("A!", 10.2, 4.0, false, picture, m, strip);
    ASSERT_EQ(strip.size(), 8u);
    // 'A' = 65: row 4, column 1. Texture rows count from the bottom: row 4 of 8 spans t 3/8..4/8.
    EXPECT_FLOAT_EQ(strip[0].x, 11);  // ceil(10.2)
    EXPECT_FLOAT_EQ(strip[0].y, 12);  // bottom: y + cell height
    EXPECT_FLOAT_EQ(strip[0].s, 1 / 16.0f);
    EXPECT_FLOAT_EQ(strip[0].t, 3 / 8.0f);
    EXPECT_FLOAT_EQ(strip[1].y, 4);
    EXPECT_FLOAT_EQ(strip[1].t, 4 / 8.0f);
    EXPECT_FLOAT_EQ(strip[3].x, 19);
    EXPECT_FLOAT_EQ(strip[3].s, 2 / 16.0f);
    EXPECT_FLOAT_EQ(strip[4].x, 19);  // the next glyph starts where this one ends
    // Printing stops at glyph 0; in a 128-glyph font byte 128 is glyph 0 as well.
    layout_text(std::string_view("AB\0C", 4), 0, 0, false, picture, m, strip);
    EXPECT_EQ(strip.size(), 8u);
    layout_text("A\x80" "C", 0, 0, false, picture, m, strip);
    EXPECT_EQ(strip.size(), 4u);
    layout_text("", 0, 0, false, picture, m, strip);
    EXPECT_TRUE(strip.empty());
    // Proportional advance follows the metrics.
    m.glyphs[uint8_t('A')].width = 3;
    layout_text("AA", 0, 0, true, picture, m, strip);
    EXPECT_FLOAT_EQ(strip[4].x, 3);
    EXPECT_FLOAT_EQ(strip[7].x, 6);
}

TEST(TextLayout, PiecesContinueWhereThePreviousEnded) {
    SpriteSlot picture;
    picture.width = 128;
    picture.height = 64;
    picture.tex_width = 128;
    picture.tex_height = 64;
    picture.u_max = 1.0f;
    picture.v_max = 1.0f;
    FontMetrics m;
    builtin_font_metrics(m);
    m.glyphs[uint8_t('b')].width = 5;
    std::vector<TextVertex> whole, first, second;
    layout_text("abcabc", 3, 0, true, picture, m, whole);
    double pen = 3;
    EXPECT_TRUE(layout_text_piece("abc", &pen, 0, true, picture, m, first));
    EXPECT_EQ(pen, 3 + 8 + 5 + 8);
    EXPECT_TRUE(layout_text_piece("abc", &pen, 0, true, picture, m, second));
    first.insert(first.end(), second.begin(), second.end());
    ASSERT_EQ(first.size(), whole.size());
    for (size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(first[i].x, whole[i].x) << i;
        EXPECT_EQ(first[i].s, whole[i].s) << i;
    }
    // A glyph 0 in a piece ends the text.
    EXPECT_FALSE(layout_text_piece(std::string_view("a\0b", 3), &pen, 0, true, picture, m, second));
    EXPECT_EQ(second.size(), 4u);
}

}  // namespace
}  // namespace qnb
