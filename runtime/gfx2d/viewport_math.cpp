// Orientation arithmetic of the viewport and of pixel reads.
#include "runtime/gfx2d/viewport_math.h"

namespace qnb {

WindowRect whole_screen(int32_t orientation, int32_t window_width, int32_t window_height) {
    if (orientation == 1 || orientation == 3) return {0, 0, window_height, window_width};
    return {0, 0, window_width, window_height};
}

WindowRect map_viewport(int32_t orientation, int32_t x, int32_t y, int32_t w, int32_t h,
                        int32_t window_width, int32_t window_height) {
    int64_t ox = x, oy = y, ow = w, oh = h;
    switch (orientation) {
        case 1: ox = int64_t(window_width) - 1 - y; oy = x; ow = -int64_t(h); oh = w; break;
        case 2: ox = int64_t(window_width) - 1 - x; oy = int64_t(window_height) - 1 - y; ow = -int64_t(w); oh = -int64_t(h); break;
        case 3: ox = y; oy = int64_t(window_height) - 1 - x; ow = h; oh = -int64_t(w); break;
        default: break;
    }
    if (ow < 0) { ox += ow + 1; ow = -ow; }
    if (oh < 0) { oy += oh + 1; oh = -oh; }
    return {int32_t(ox), int32_t(oy), int32_t(ow), int32_t(oh)};
}

void map_screen_point(int32_t orientation, int32_t x, int32_t y, int32_t window_width,
                      int32_t window_height, int32_t* wx, int32_t* wy) {
    switch (orientation) {
        case 1: *wx = window_width - 1 - y; *wy = x; break;
        case 2: *wx = window_width - 1 - x; *wy = window_height - 1 - y; break;
        case 3: *wx = y; *wy = window_height - 1 - x; break;
        default: *wx = x; *wy = y; break;
    }
}

void orientation_matrix(int32_t orientation, float m[16]) {
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    // Column-major: m[0] = x from x, m[4] = x from y, m[1] = y from x, m[5] = y from y.
    switch (orientation) {
        case 1: m[0] = 0; m[4] = 1; m[1] = -1; m[5] = 0; break;
        case 2: m[0] = -1; m[5] = -1; break;
        case 3: m[0] = 0; m[4] = -1; m[1] = 1; m[5] = 0; break;
        default: break;
    }
}

}  // namespace qnb
