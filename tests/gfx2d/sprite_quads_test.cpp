/*
 * Checks the quad and rectangle builders against hand-worked values. Each test fills a SpriteSlot,
 * calls one builder and compares every corner's position and texture coordinate through
 * expect_quad. The numbers show that plain and stretched quads list their corners in different
 * orders, that rotozoom texture coordinates are inset by half a texel, and that frame rows counted
 * from the top land in higher texel rows. Frame builders return false when the slot has no frame
 * size.
 */
#include "runtime/gfx2d/sprite_quads.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qnb {
namespace {

// A 40 x 20 image in a 64 x 32 texture.
SpriteSlot slot_40x20() {
    SpriteSlot s;
    s.texture = 1;
    s.width = 40;
    s.height = 20;
    s.tex_width = 64;
    s.tex_height = 32;
    s.u_max = 40.0f / 64.0f;
    s.v_max = 20.0f / 32.0f;
    return s;
}

// Corners are compared one field at a time, within EXPECT_FLOAT_EQ's few-ULP tolerance, and each
// failure names the corner index.
void expect_quad(const Quad& q, const QuadVertex (&want)[4]) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(q.v[i].x, want[i].x) << "corner " << i;
        EXPECT_FLOAT_EQ(q.v[i].y, want[i].y) << "corner " << i;
        EXPECT_FLOAT_EQ(q.v[i].s, want[i].s) << "corner " << i;
        EXPECT_FLOAT_EQ(q.v[i].t, want[i].t) << "corner " << i;
    }
}

TEST(SpriteQuads, PlainAndStretchedCornersAndTextureCoordinates) {
    const SpriteSlot s = slot_40x20();
    // Both limits work out to 0.625 here: 40 / 64 and 20 / 32.
    const float u = 0.625f, v = 0.625f;
    // The plain quad keeps the image size: x runs 5..45 and y runs 7..27, with t = v_max on the y
    // = 7 corners. The stretched quad spans 5..105 by 7..57 and starts at (5, 57).
    expect_quad(sprite_quad(s, 5, 7), {{45, 7, u, v}, {5, 7, 0, v}, {5, 27, 0, 0}, {45, 27, u, 0}});
    expect_quad(sprite_stretched_quad(s, 5, 7, 100, 50),
                {{5, 57, 0, 0}, {105, 57, u, 0}, {105, 7, u, v}, {5, 7, 0, v}});
}

TEST(SpriteQuads, RotozoomIsInsetByHalfATexelAndCentredOnIntegerHalfSize) {
    SpriteSlot s = slot_40x20();
    s.width = 41;  // odd: the centre is x + 41 div 2
    const Quad q = sprite_rotozoom_local_quad(s, 2.0);
    // Inset by half a texel: s runs from 0.5 to 41 - 0.5 texels of 64, and t from 0.5 to 20 - 0.5
    // of 32.
    const float s0 = 0.5f / 64, s1 = 40.5f / 64, t0 = 0.5f / 32, t1 = 19.5f / 32;
    expect_quad(q, {{-41, 20, s0, t0}, {41, 20, s1, t0}, {41, -20, s1, t1}, {-41, -20, s0, t1}});
    int32_t cx = 0, cy = 0;
    // Centre is 10 + 41 / 2 = 30 in integers, and 10 + 20 / 2 = 20.
    sprite_rotozoom_centre(s, 10, 10, &cx, &cy);
    EXPECT_EQ(cx, 30);
    EXPECT_EQ(cy, 20);
}

TEST(SpriteQuads, ZoomedGrowsAboutTheCentreTruncated) {
    const SpriteSlot s = slot_40x20();
    // Zoom 1.5 gives 40 * 1.5 = 60 wide, and zoom 0.5 gives 20 * 0.5 = 10 high.
    const ZoomedRect r = sprite_zoomed_rect(s, 100, 100, 1.5, 0.5);
    EXPECT_EQ(r.x, 90);      // 100 - (60 - 40) / 2
    EXPECT_EQ(r.y, 105);     // 100 - (10 - 20) / 2
    EXPECT_EQ(r.width, 60);
    EXPECT_EQ(r.height, 10);
    const ZoomedRect odd = sprite_zoomed_rect(s, 0, 0, 1.05, 1.0);  // 42 wide: x = -1
    EXPECT_EQ(odd.x, -1);
    EXPECT_EQ(odd.width, 42);
    // A NaN zoom and a zoom far beyond any int size both give a rectangle of zero width and
    // height.
    const ZoomedRect bad = sprite_zoomed_rect(s, 0, 0, std::nan(""), 1e300);
    EXPECT_EQ(bad.width, 0);
    EXPECT_EQ(bad.height, 0);
}

TEST(SpriteQuads, FrameFiveOfA64WideSheetIsColumnOneOfRowOne) {
    SpriteSlot s;
    s.width = 64;
    s.height = 64;
    s.tex_width = 64;
    s.tex_height = 64;
    s.frame_width = 16;
    s.frame_height = 16;
    int32_t c = -1, r = -1;
    // A 64-wide sheet holds 64 / 16 = 4 frames per row, so frame 5 is column 5 % 4 = 1 and row 5 /
    // 4 = 1.
    frame_cell(s, 5, &c, &r);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 1);
    Quad q;
    ASSERT_TRUE(frame_quad(s, 5, 0, 0, &q));
    // Row 1 from the top is texels 32..48 counted from the bottom.
    expect_quad(q, {{16, 0, 0.5f, 0.75f}, {0, 0, 0.25f, 0.75f}, {0, 16, 0.25f, 0.5f}, {16, 16, 0.5f, 0.5f}});
    ASSERT_TRUE(frame_stretched_quad(s, 5, 0, 0, 32, 32, &q));
    expect_quad(q, {{0, 0, 0.25f, 0.75f}, {0, 32.1f, 0.25f, 0.5f}, {32.1f, 32.1f, 0.5f, 0.5f}, {32.1f, 0, 0.5f, 0.75f}});
    FrameRect inset;
    // With the inset on, s runs 16.5..31.5 texels of 64 and t runs 32.5..47.5.
    ASSERT_TRUE(frame_rect(s, 5, true, &inset));
    EXPECT_FLOAT_EQ(inset.s0, 16.5f / 64);
    EXPECT_FLOAT_EQ(inset.s1, 31.5f / 64);
    EXPECT_FLOAT_EQ(inset.t0, 32.5f / 64);
    EXPECT_FLOAT_EQ(inset.t1, 47.5f / 64);
}

TEST(SpriteQuads, NoFrameSizeDrawsNoFrameAndNarrowSheetsUseRowZero) {
    SpriteSlot s = slot_40x20();
    Quad q;
    // slot_40x20 leaves the frame size unset, so every frame builder refuses.
    EXPECT_FALSE(frame_quad(s, 0, 0, 0, &q));
    EXPECT_FALSE(frame_stretched_quad(s, 0, 0, 0, 5, 5, &q));
    EXPECT_FALSE(frame_rotozoom_quad(s, 0, 0, 0, 0, 1, &q));
    s.frame_width = 64;  // wider than the image: n = 0
    s.frame_height = 10;
    int32_t c = -1, r = -1;
    // With no whole frame per row, the frame number becomes the column and the row stays 0.
    frame_cell(s, 3, &c, &r);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(r, 0);
}

TEST(SpriteQuads, FrameRotozoomTurnsCounterClockwiseOnScreen) {
    SpriteSlot s;
    s.width = 32;
    s.height = 16;
    s.tex_width = 32;
    s.tex_height = 16;
    s.frame_width = 16;
    s.frame_height = 16;
    Quad q;
    // Frame 0 at (100, 100), zoom 1, no turn: the 16-pixel frame spans 100..116 around centre 108.
    ASSERT_TRUE(frame_rotozoom_quad(s, 0, 100, 100, 0, 1, &q));
    // No turn: corners around centre (108, 108).
    EXPECT_FLOAT_EQ(q.v[0].x, 100);
    EXPECT_FLOAT_EQ(q.v[0].y, 100);
    EXPECT_FLOAT_EQ(q.v[2].x, 116);
    EXPECT_FLOAT_EQ(q.v[2].y, 116);
    // At zoom 2 the corners sit 16 pixels from the centre in each axis.
    ASSERT_TRUE(frame_rotozoom_quad(s, 0, 100, 100, 90, 2, &q));
    // 90 degrees: the top-left corner (-16, -16) goes to the bottom-left on screen.
    EXPECT_NEAR(q.v[0].x, 108 - 16, 1e-3);
    EXPECT_NEAR(q.v[0].y, 108 + 16, 1e-3);
    // The right edge's middle (16, 0) would go up: check corner (16, 16) -> (124, 92).
    EXPECT_NEAR(q.v[2].x, 108 + 16, 1e-3);
    EXPECT_NEAR(q.v[2].y, 108 - 16, 1e-3);
}

}  // namespace
}  // namespace qnb
