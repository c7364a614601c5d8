// Orientation arithmetic of the viewport and of pixel reads.
#include "runtime/gfx2d/viewport_math.h"

namespace qnb {

WindowRect whole_screen(int32_t orientation, int32_t window_width, int32_t window_height) {
    // Quarter turns 1 and 3 stand the window on its side, so a 640 x 480 window gives a 480 x 640
    // target.
    if (orientation == 1 || orientation == 3) return {0, 0, window_height, window_width};
    return {0, 0, window_width, window_height};
}

WindowRect map_viewport(int32_t orientation, int32_t x, int32_t y, int32_t w, int32_t h,
                        int32_t window_width, int32_t window_height) {
    // 64-bit so that window_width - 1 - y and the negated sizes are computed without overflow
    // before the sign fix.
    int64_t ox = x, oy = y, ow = w, oh = h;
    switch (orientation) {
        case 1: ox = int64_t(window_width) - 1 - y; oy = x; ow = -int64_t(h); oh = w; break;
        case 2: ox = int64_t(window_width) - 1 - x; oy = int64_t(window_height) - 1 - y; ow = -int64_t(w); oh = -int64_t(h); break;
        case 3: ox = y; oy = int64_t(window_height) - 1 - x; ow = h; oh = -int64_t(w); break;
        default: break;
    }
    // A negative size means the turn reversed that axis, so the origin moves to the other end. For
    // orientation 1 in a 480-wide window with x 10, y 20, w 100, h 50: ox 459 and ow -50 become ox
    // 410 and ow 50.
    if (ow < 0) { ox += ow + 1; ow = -ow; }
    if (oh < 0) { oy += oh + 1; oh = -oh; }
    return {int32_t(ox), int32_t(oy), int32_t(ow), int32_t(oh)};
}

void map_screen_point(int32_t orientation, int32_t x, int32_t y, int32_t window_width,
                      int32_t window_height, int32_t* wx, int32_t* wy) {
    switch (orientation) {
        // These are the same formulas as map_viewport's origin, so under orientation 1 in a
        // 480-wide window, point (10, 20) is pixel (459, 10).
        case 1: *wx = window_width - 1 - y; *wy = x; break;
        case 2: *wx = window_width - 1 - x; *wy = window_height - 1 - y; break;
        case 3: *wx = y; *wy = window_height - 1 - x; break;
        default: *wx = x; *wy = y; break;
    }
}

void orientation_matrix(int32_t orientation, float m[16]) {
    // Indices 0, 5, 10 and 15 are the diagonal, so this starts as the identity.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    // Column-major: m[0] = x from x, m[4] = x from y, m[1] = y from x, m[5] = y from y.
    switch (orientation) {
        case 1: m[0] = 0; m[4] = 1; m[1] = -1; m[5] = 0; break;
        case 2: m[0] = -1; m[5] = -1; break;
        case 3: m[0] = 0; m[4] = -1; m[1] = 1; m[5] = 0; break;
        default: break;
    }
}

void projection_matrix(int32_t orientation, int32_t w, int32_t h, float m[16]) {
    // glOrtho(0, w, h, 0, -1, 1) as single-precision terms.
    // An empty target has no pixels to land on; 1 keeps the terms finite.
    const float right = float(w > 0 ? w : 1), bottom = float(h > 0 ? h : 1);
    float ortho[16] = {};
    ortho[0] = 2.0f / right;
    ortho[5] = 2.0f / (0.0f - bottom);
    ortho[10] = -2.0f / 2.0f;
    // The x offset comes out -1 and the y offset below +1, so screen (0, 0) lands at clip (-1, 1),
    // the top left.
    ortho[12] = -(right + 0.0f) / right;
    ortho[13] = -(0.0f + bottom) / (0.0f - bottom);
    ortho[14] = -(1.0f + -1.0f) / 2.0f;
    ortho[15] = 1.0f;
    float turn[16];
    orientation_matrix(orientation, turn);
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            // m = turn times ortho, so the turn acts on clip coordinates after the orthographic
            // step: with orientation 2, screen x 0 goes to clip -1, then to +1.
            for (int k = 0; k < 4; ++k) sum += turn[k * 4 + row] * ortho[column * 4 + k];
            m[column * 4 + row] = sum;
        }
}

}  // namespace qnb
