// Corner positions and texture coordinates of the sprite and frame draws.
#include "runtime/gfx2d/sprite_quads.h"

#include <cmath>
#include <numbers>

namespace qnb {

namespace {

// The turn angles of frame_rotozoom_quad are converted with this factor; sprite_rotozoom_quad
// converts with std::numbers::pi instead.
constexpr double kDegreesToRadians = 0.017453292;

// Narrows a double to the float a QuadVertex holds.
float f(double v) { return float(v); }

}  // namespace

// The picture fills s 0..u_max and t 0..v_max of its texture; since t runs upward, the top screen
// edge (fy) takes v_max and the bottom edge takes 0. Example: a 20 x 10 picture in a 32 x 16
// texture has u_max 0.625 and v_max 0.625.
Quad sprite_quad(const SpriteSlot& slot, int32_t x, int32_t y) {
    const float w = slot.width, h = slot.height;
    const float fx = float(x), fy = float(y);
    return {{{fx + w, fy, slot.u_max, slot.v_max},
             {fx, fy, 0.0f, slot.v_max},
             {fx, fy + h, 0.0f, 0.0f},
             {fx + w, fy + h, slot.u_max, 0.0f}}};
}

// Starts at the bottom-left corner (s, t = 0, 0) and goes round; the whole picture is spread over
// sw x sh pixels whatever its own size.
Quad sprite_stretched_quad(const SpriteSlot& slot, int32_t x, int32_t y, int32_t sw, int32_t sh) {
    const float fx = float(x), fy = float(y), w = float(sw), h = float(sh);
    return {{{fx, fy + h, 0.0f, 0.0f},
             {fx + w, fy + h, slot.u_max, 0.0f},
             {fx + w, fy, slot.u_max, slot.v_max},
             {fx, fy, 0.0f, slot.v_max}}};
}

// Corners lie zoom x half the picture size either side of the origin; positive y is downward on
// screen, so those corners take the low t. Example: w 20 in a 32-wide texture gives s0 = 0.5 / 32
// = 0.015625 and s1 = 19.5 / 32 = 0.609375.
Quad sprite_rotozoom_local_quad(const SpriteSlot& slot, double zoom) {
    const double w = slot.width, h = slot.height;
    const double tw = slot.tex_width, th = slot.tex_height;
    const float hx = f(zoom * w * 0.5), hy = f(zoom * h * 0.5);
    const float s0 = f(0.5 / tw), s1 = f((w - 0.5) / tw);
    const float t0 = f(0.5 / th), t1 = f((h - 0.5) / th);
    return {{{-hx, hy, s0, t0}, {hx, hy, s1, t0}, {hx, -hy, s1, t1}, {-hx, -hy, s0, t1}}};
}

// Integer division: a 21-pixel-wide picture turns about x + 10.
void sprite_rotozoom_centre(const SpriteSlot& slot, int32_t x, int32_t y, int32_t* cx, int32_t* cy) {
    *cx = x + slot.width / 2;
    *cy = y + slot.height / 2;
}

Quad sprite_rotozoom_quad(const SpriteSlot& slot, int32_t x, int32_t y, double angle, double zoom) {
    int32_t cx = 0, cy = 0;
    sprite_rotozoom_centre(slot, x, y, &cx, &cy);
    Quad quad = sprite_rotozoom_local_quad(slot, zoom);
    // The turn of a rotation by `angle` about -z, as a matrix for the same draw would hold it.
    const double a = angle * (std::numbers::pi / 180.0);
    const double ca = std::cos(a), sa = std::sin(a);
    // At 90 degrees (cos 0, sin 1) the right corner (hx, 0) goes to (cx, cy - hx), straight above
    // the centre because y runs downward, which is the counter-clockwise turn on screen.
    for (QuadVertex& v : quad.v) {
        const double lx = v.x, ly = v.y;
        v.x = f(cx + lx * ca + ly * sa);
        v.y = f(cy - lx * sa + ly * ca);
    }
    return quad;
}

// Grows the size by the zoom and shifts the corner back by half the growth. Example: w 20, zoom_x
// 2 gives width 40 and x - 10. Each value is truncated toward zero.
ZoomedRect sprite_zoomed_rect(const SpriteSlot& slot, int32_t x, int32_t y, double zoom_x, double zoom_y) {
    const double w = slot.width, h = slot.height;
    auto trunc = [](double v) -> int32_t {
        // Out-of-range zooms (huge, NaN) must not turn into undefined conversions.
        if (!(v > -2147483648.0 && v < 2147483647.0)) return 0;
        return int32_t(v);
    };
    return {trunc(x - (zoom_x * w - w) * 0.5), trunc(y - (zoom_y * h - h) * 0.5), trunc(zoom_x * w),
            trunc(zoom_y * h)};
}

// With no frame width, or a frame wider than the picture, n is 0 and the frame number is the
// column. A negative frame gives a negative column and row, since C++ % and / truncate toward
// zero.
void frame_cell(const SpriteSlot& slot, int32_t frame, int32_t* column, int32_t* row) {
    const int32_t n = slot.frame_width != 0 ? slot.width / slot.frame_width : 0;
    if (n > 0) {
        *column = frame % n;
        *row = frame / n;
    } else {
        *column = frame;
        *row = 0;
    }
}

// Row 0 is the top of the picture, which has the highest t, so t0 counts rows down from the
// height. Example: a 64 x 32 picture in a 64 x 32 texture cut into 16 x 16 frames has n 4; frame 5
// is column 1, row 1, giving s0 0.25 and t0 (32 - 32) / 32 = 0.
bool frame_rect(const SpriteSlot& slot, int32_t frame, bool inset, FrameRect* rect) {
    if (slot.frame_width == 0 || slot.frame_height == 0) return false;
    int32_t c = 0, r = 0;
    frame_cell(slot, frame, &c, &r);
    const double fw = slot.frame_width, fh = slot.frame_height;
    const double tw = slot.tex_width, th = slot.tex_height;
    const double s0 = c * fw / tw;
    const double t0 = (slot.height - fh * (r + 1.0)) / th;
    // The inset rectangle spans from the centre of the frame's first texel to the centre of its
    // last: half a texel in from each edge, fw - 1 texels wide.
    if (inset) {
        rect->s0 = f(s0 + 0.5 / tw);
        rect->s1 = f(s0 + 0.5 / tw + (fw - 1.0) / tw);
        rect->t0 = f(t0 + 0.5 / th);
        rect->t1 = f(t0 + 0.5 / th + (fh - 1.0) / th);
    } else {
        rect->s0 = f(s0);
        rect->s1 = f(s0 + fw / tw);
        rect->t0 = f(t0);
        rect->t1 = f(t0 + fh / th);
    }
    return true;
}

// Same corner order and screen orientation as sprite_quad, at the frame's own size.
bool frame_quad(const SpriteSlot& slot, int32_t frame, int32_t x, int32_t y, Quad* quad) {
    FrameRect r;
    if (!frame_rect(slot, frame, false, &r)) return false;
    const float fx = float(x), fy = float(y), fw = slot.frame_width, fh = slot.frame_height;
    *quad = {{{fx + fw, fy, r.s1, r.t1},
              {fx, fy, r.s0, r.t1},
              {fx, fy + fh, r.s0, r.t0},
              {fx + fw, fy + fh, r.s1, r.t0}}};
    return true;
}

bool frame_stretched_quad(const SpriteSlot& slot, int32_t frame, int32_t x, int32_t y, int32_t sw,
                          int32_t sh, Quad* quad) {
    FrameRect r;
    if (!frame_rect(slot, frame, false, &r)) return false;
    // The extra tenth of a pixel makes the right and bottom edges reach the last pixel column
    // and row under the rasteriser's fill rule.
    const float fx = float(x), fy = float(y);
    const float x1 = f(x + sw + 0.1), y1 = f(y + sh + 0.1);
    *quad = {{{fx, fy, r.s0, r.t1}, {fx, y1, r.s0, r.t0}, {x1, y1, r.s1, r.t0}, {x1, fy, r.s1, r.t1}}};
    return true;
}

bool frame_rotozoom_quad(const SpriteSlot& slot, int32_t frame, int32_t x, int32_t y, double angle,
                         double zoom, Quad* quad) {
    FrameRect r;
    if (!frame_rect(slot, frame, true, &r)) return false;
    const double hx = slot.frame_width * zoom * 0.5, hy = slot.frame_height * zoom * 0.5;
    // frame_width / 2 is integer division before the conversion to double, as in
    // sprite_rotozoom_centre.
    const double cx = x + slot.frame_width / 2, cy = y + slot.frame_height / 2;
    const double a = angle * kDegreesToRadians;
    const double ca = std::cos(a), sa = std::sin(a);
    auto corner = [&](double lx, double ly, float s, float t) {
        return QuadVertex{f(cx + lx * ca + ly * sa), f(cy - lx * sa + ly * ca), s, t};
    };
    *quad = {{corner(-hx, -hy, r.s0, r.t1), corner(-hx, hy, r.s0, r.t0), corner(hx, hy, r.s1, r.t0),
              corner(hx, -hy, r.s1, r.t1)}};
    return true;
}

}  // namespace qnb
