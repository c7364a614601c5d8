// Corners of draw_rect, with negative sizes growing left or up from the given point.
#pragma once

#include <cstdint>

namespace qnb {

struct RectCorners {
    int32_t x0, y0, x1, y1;  // the rectangle covers x0..x1-1, y0..y1-1
};

// x0 = x + w + 1 and x1 = x + 1 for w < 0, else x and x + w; likewise for y, with
// y1 = y0 + |h|. So (10, 10, -3, 2) covers x 8..10 and y 10..11.
inline RectCorners rect_corners(int32_t x, int32_t y, int32_t w, int32_t h) {
    RectCorners r;
    // 64-bit intermediate: a size of INT_MIN must not overflow.
    const int64_t ax = x, ay = y, aw = w, ah = h;
    r.x0 = int32_t(aw < 0 ? ax + aw + 1 : ax);
    r.x1 = int32_t(aw < 0 ? ax + 1 : ax + aw);
    r.y0 = int32_t(ah < 0 ? ay + ah + 1 : ay);
    r.y1 = int32_t(int64_t(r.y0) + (ah < 0 ? -ah : ah));
    return r;
}

}  // namespace qnb
