// Pixels, lines, rectangles and pixel reads. The draws go into the queue nudged by 0.375 pixels,
// so that points and line ends land on whole pixels on every rasteriser; a read flushes first.
#include "runtime/gfx2d/blending.h"
#include "runtime/gfx2d/grab.h"
#include "runtime/gfx2d/primitives.h"
#include "runtime/gfx2d/queued_draws.h"
#include "runtime/gfx2d/rect_geometry.h"
#include "runtime/gfx2d/render_state.h"
#include "runtime/gfx2d/viewport.h"
#include "runtime/gfx2d/viewport_math.h"
#include "runtime/gl/draw_program.h"
#include "runtime/gl/draw_queue.h"
#include "runtime/gl/gl_api.h"

namespace qnb {

namespace {

constexpr float kNudge = 0.375f;

float nudged(int32_t v) { return float(v) + kNudge; }

}  // namespace

void draw_pixel(int32_t x, int32_t y, int32_t colour) {
    render_state().current_sprite = -1;
    queue_point(nudged(x), nudged(y), primitive_colour(colour));
}

void draw_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
    render_state().current_sprite = -1;
    const DrawColour c = primitive_colour(colour);
    queue_line(nudged(x1), nudged(y1), nudged(x2), nudged(y2), c);
    queue_point(nudged(x2), nudged(y2), c);
}

void draw_rect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour) {
    render_state().current_sprite = -1;
    const RectCorners r = rect_corners(x, y, width, height);
    const bool keyed = render_state().colour_key != kNoColourKey && colour == render_state().colour_key;
    // The alpha test would drop the key's alpha-0 fragments, and writing them is the point: this
    // one rectangle draws with the test off, apart from the draws around it.
    if (keyed) {
        flush();
        set_draw_alpha_level(kNoAlphaTest);
    }
    const float x0 = nudged(r.x0), x1 = nudged(r.x1), y0 = nudged(r.y0), y1 = nudged(r.y1);
    queue_quad(RunState{}, {{{x0, y1, 0, 0}, {x1, y1, 0, 0}, {x1, y0, 0, 0}, {x0, y0, 0, 0}}}, QuadSplit::kFan,
               primitive_colour(colour));
    if (keyed) {
        flush();
        restore_alpha_test();
    }
}

int32_t read_pixel(int32_t x, int32_t y) {
    flush();
    const RenderState& rs = render_state();
    int32_t px = x, py = y, target_width = 0, target_height = 0;
    if (rs.screen_index >= 0) {
        // Screens are drawn unturned, so their points need no orientation.
        target_width = rs.screen_width;
        target_height = rs.screen_height;
    } else {
        window_size(&target_width, &target_height);
        map_screen_point(rs.orientation, x, y, target_width, target_height, &px, &py);
    }
    select_read_buffer();
    // glReadPixels outside the target gives undefined values; report black instead.
    if (px < 0 || py < 0 || px >= target_width || py >= target_height) return 0;
    GLubyte rgba[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(px, target_height - 1 - py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return int32_t(rgba[0]) | (int32_t(rgba[1]) << 8) | (int32_t(rgba[2]) << 16);
}

}  // namespace qnb
