// Where a viewport rectangle lands on the window for each of the four display orientations,
// and which window pixel a screen point is. Pure arithmetic; viewport_gl.cpp applies it.
#pragma once

#include <cstdint>

namespace qnb {

struct WindowRect {
    int32_t x, y, width, height;  // x, y: top-left in window pixels, y downward
};

// The whole target for a window of ww x wh: sizes exchanged for the quarter turns 1 and 3.
WindowRect whole_screen(int32_t orientation, int32_t window_width, int32_t window_height);

// The viewport rectangle (screen pixels of the turned display) mapped to window pixels:
// 1: origin (ww - 1 - y, x), sizes exchanged; 2: (ww - 1 - x, wh - 1 - y); 3: (y, wh - 1 - x),
// sizes exchanged. A size that comes out negative moves the origin by size + 1.
WindowRect map_viewport(int32_t orientation, int32_t x, int32_t y, int32_t w, int32_t h,
                        int32_t window_width, int32_t window_height);

// The window pixel that shows screen point (x, y) of the turned display. The same turn as the
// viewport and projection, so a pixel reads back where it was drawn.
void map_screen_point(int32_t orientation, int32_t x, int32_t y, int32_t window_width,
                      int32_t window_height, int32_t* wx, int32_t* wy);

// The projection's quarter turn as a column-major 4x4 matrix (identity for orientation 0):
// 1: x' = y, y' = -x; 2: x' = -x, y' = -y; 3: x' = -y, y' = x.
void orientation_matrix(int32_t orientation, float m[16]);

// The 2D projection for a target of w x h draw pixels: the quarter turn times an orthographic
// projection with y downward (x in [0, w], y in [0, h] to clip space), column-major. Built and
// multiplied in single precision, the way the fixed-function matrix stack did, so the corners
// land on the same pixels.
void projection_matrix(int32_t orientation, int32_t w, int32_t h, float m[16]);

inline int32_t clamp_orientation(int32_t n) { return n < 0 ? 0 : (n > 3 ? 3 : n); }

}  // namespace qnb
