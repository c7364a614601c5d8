// Pixels, lines, rectangles and pixel reads on OpenGL. The projection is nudged by 0.375
// pixels for these draws so that points and line ends land on whole pixels on every
// rasteriser.
#include <GL/gl.h>
#include <GL/glext.h>

#include "runtime/gfx2d/blending.h"
#include "runtime/gfx2d/primitives.h"
#include "runtime/gfx2d/rect_geometry.h"
#include "runtime/gfx2d/render_state.h"
#include "runtime/gfx2d/sprite_draw.h"
#include "runtime/gfx2d/viewport.h"
#include "runtime/gfx2d/viewport_math.h"
#include "runtime/gl/gl_state.h"

namespace qnb {

namespace {

void begin_primitive(int32_t colour) {
    bind_sprite(-1);
    const RenderState& rs = render_state();
    glColor4ub(GLubyte(colour & 0xFF), GLubyte((colour >> 8) & 0xFF), GLubyte((colour >> 16) & 0xFF),
               primitive_alpha(colour, rs.colour_key, rs.alpha_level));
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glTranslatef(0.375f, 0.375f, 0.0f);
    glMatrixMode(GL_MODELVIEW);
}

void end_primitive() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    restore_draw_colour();
}

}  // namespace

void draw_pixel(int32_t x, int32_t y, int32_t colour) {
    begin_primitive(colour);
    glBegin(GL_POINTS);
    glVertex2i(x, y);
    glEnd();
    end_primitive();
}

void draw_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
    begin_primitive(colour);
    glBegin(GL_LINES);
    glVertex2i(x1, y1);
    glVertex2i(x2, y2);
    glEnd();
    glBegin(GL_POINTS);
    glVertex2i(x2, y2);
    glEnd();
    end_primitive();
}

void draw_rect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour) {
    const RectCorners r = rect_corners(x, y, width, height);
    const bool keyed = render_state().colour_key != kNoColourKey && colour == render_state().colour_key;
    // The alpha test would drop the key's alpha-0 fragments, and writing them is the point.
    if (keyed) gl_enable_cached(GL_ALPHA_TEST, false);
    begin_primitive(colour);
    const float x0 = float(r.x0), x1 = float(r.x1), y0 = float(r.y0), y1 = float(r.y1);
    draw_quad_fan({{{x0, y1, 0, 0}, {x1, y1, 0, 0}, {x1, y0, 0, 0}, {x0, y0, 0, 0}}});
    end_primitive();
    if (keyed) restore_alpha_test();
}

int32_t read_pixel(int32_t x, int32_t y) {
    const RenderState& rs = render_state();
    int32_t px = x, py = y, target_width = 0, target_height = 0;
    if (rs.screen_index >= 0) {
        // Screens are drawn unturned, so their points need no orientation.
        target_width = rs.screen_width;
        target_height = rs.screen_height;
        glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
    } else {
        window_size(&target_width, &target_height);
        map_screen_point(rs.orientation, x, y, target_width, target_height, &px, &py);
        glReadBuffer(GL_BACK);
    }
    // glReadPixels outside the target gives undefined values; report black instead.
    if (px < 0 || py < 0 || px >= target_width || py >= target_height) return 0;
    GLubyte rgba[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(px, target_height - 1 - py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return int32_t(rgba[0]) | (int32_t(rgba[1]) << 8) | (int32_t(rgba[2]) << 16);
}

}  // namespace qnb
