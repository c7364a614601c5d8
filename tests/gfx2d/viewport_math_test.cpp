#include "runtime/gfx2d/viewport_math.h"

#include <gtest/gtest.h>

namespace qnb {
namespace {

// Applies the projection's turn to a point in normalised coordinates.
void turn(int orientation, float x, float y, float* ox, float* oy) {
    float m[16];
    orientation_matrix(orientation, m);
    *ox = m[0] * x + m[4] * y;
    *oy = m[1] * x + m[5] * y;
}

TEST(ViewportMath, WholeScreenExchangesSizesForQuarterTurns) {
    EXPECT_EQ(whole_screen(0, 640, 480).width, 640);
    EXPECT_EQ(whole_screen(1, 640, 480).width, 480);
    EXPECT_EQ(whole_screen(2, 640, 480).height, 480);
    EXPECT_EQ(whole_screen(3, 640, 480).height, 640);
}

TEST(ViewportMath, MappedRectanglesPerOrientation) {
    struct Case { int o; WindowRect want; };
    // Rectangle x 10, y 20, 100 x 50 on a 640 x 480 window.
    const Case cases[] = {
        {0, {10, 20, 100, 50}},
        {1, {640 - 20 - 50, 10, 50, 100}},
        {2, {640 - 10 - 100, 480 - 20 - 50, 100, 50}},
        {3, {20, 480 - 10 - 100, 50, 100}},
    };
    for (const Case& c : cases) {
        const WindowRect r = map_viewport(c.o, 10, 20, 100, 50, 640, 480);
        EXPECT_EQ(r.x, c.want.x) << c.o;
        EXPECT_EQ(r.y, c.want.y) << c.o;
        EXPECT_EQ(r.width, c.want.width) << c.o;
        EXPECT_EQ(r.height, c.want.height) << c.o;
    }
}

// The corners of a mapped rectangle are where the turned projection puts the rectangle's
// corners, and map_screen_point agrees: a point reads back where it was drawn.
TEST(ViewportMath, PointsProjectionAndViewportAgree) {
    const int ww = 64, wh = 48;
    for (int o = 0; o < 4; ++o) {
        const WindowRect whole = whole_screen(o, ww, wh);
        const int sx = 5, sy = 9;  // a screen point of the turned display
        // Centre of pixel (sx, sy) through ortho(0, w, h, 0) and the turn.
        const float nx = 2.0f * (sx + 0.5f) / whole.width - 1.0f;
        const float ny = 1.0f - 2.0f * (sy + 0.5f) / whole.height;
        float tx, ty;
        turn(o, nx, ny, &tx, &ty);
        const int wx = int((tx + 1.0f) * 0.5f * ww);
        const int wy_from_top = wh - 1 - int((ty + 1.0f) * 0.5f * wh);
        int px, py;
        map_screen_point(o, sx, sy, ww, wh, &px, &py);
        EXPECT_EQ(px, wx) << "orientation " << o;
        EXPECT_EQ(py, wy_from_top) << "orientation " << o;
        // A one-pixel viewport at that point lands on the same window pixel.
        const WindowRect r = map_viewport(o, sx, sy, 1, 1, ww, wh);
        EXPECT_EQ(r.x, px) << o;
        EXPECT_EQ(r.y, py) << o;
    }
}

TEST(ViewportMath, ClampOrientation) {
    EXPECT_EQ(clamp_orientation(-1), 0);
    EXPECT_EQ(clamp_orientation(2), 2);
    EXPECT_EQ(clamp_orientation(7), 3);
}

}  // namespace
}  // namespace qnb
