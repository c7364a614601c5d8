#include "runtime/gfx2d/viewport_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qnb {
namespace {

// A draw point through the 2D program's projection for a w x h target, to clip space.
void project(int orientation, int w, int h, float x, float y, float* ox, float* oy) {
    float m[16];
    projection_matrix(orientation, w, h, m);
    *ox = m[0] * x + m[4] * y + m[12];
    *oy = m[1] * x + m[5] * y + m[13];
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
// corners, and map_screen_point agrees: a point reads back where it was drawn. The projection's
// corners: (0, 0) is the turned display's top left, (w, h) its bottom right.
TEST(ViewportMath, PointsProjectionAndViewportAgree) {
    const int ww = 64, wh = 48;
    for (int o = 0; o < 4; ++o) {
        const WindowRect whole = whole_screen(o, ww, wh);
        const int sx = 5, sy = 9;  // a screen point of the turned display
        // Centre of pixel (sx, sy) through the projection.
        float tx, ty;
        project(o, whole.width, whole.height, sx + 0.5f, sy + 0.5f, &tx, &ty);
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

TEST(ViewportMath, ProjectionCornersPerOrientation) {
    // Where the target's top-left and bottom-right corners land in clip space (x right, y up).
    const struct { int orientation; float top_left[2]; float bottom_right[2]; } cases[] = {
        {0, {-1, 1}, {1, -1}}, {1, {1, 1}, {-1, -1}}, {2, {1, -1}, {-1, 1}}, {3, {-1, -1}, {1, 1}},
    };
    for (const auto& c : cases) {
        float x, y;
        project(c.orientation, 40, 30, 0, 0, &x, &y);
        EXPECT_EQ(x, c.top_left[0]) << c.orientation;
        EXPECT_EQ(y, c.top_left[1]) << c.orientation;
        project(c.orientation, 40, 30, 40, 30, &x, &y);
        EXPECT_EQ(x, c.bottom_right[0]) << c.orientation;
        EXPECT_EQ(y, c.bottom_right[1]) << c.orientation;
    }
    // An empty target keeps every term finite.
    float m[16];
    projection_matrix(0, 0, 0, m);
    for (float v : m) EXPECT_TRUE(std::isfinite(v));
}

TEST(ViewportMath, ClampOrientation) {
    EXPECT_EQ(clamp_orientation(-1), 0);
    EXPECT_EQ(clamp_orientation(2), 2);
    EXPECT_EQ(clamp_orientation(7), 3);
}

}  // namespace
}  // namespace qnb
