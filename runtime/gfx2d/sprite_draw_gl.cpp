// Sprite and frame draws on OpenGL: immediate quads for the two plain forms, the quad fan
// routine for the rest.
#include <GL/gl.h>

#include "runtime/gfx2d/blending.h"
#include "runtime/gfx2d/render_state.h"
#include "runtime/gfx2d/sprite_draw.h"
#include "runtime/gfx2d/sprite_store.h"
#include "runtime/gl/gl_entry_points.h"
#include "runtime/gl/gl_state.h"

namespace qnb {

void bind_sprite(int32_t id) {
    // A 3D draw may have left texturing on in unit 1, which would tint every 2D draw.
    if (gl_entry_points().ActiveTextureARB != nullptr) {
        gl_entry_points().ActiveTextureARB(GL_TEXTURE1_ARB);
        glDisable(GL_TEXTURE_2D);
        gl_entry_points().ActiveTextureARB(GL_TEXTURE0_ARB);
    }
    if (id < 0) {
        gl_enable_cached(GL_TEXTURE_2D, false);
    } else {
        glBindTexture(GL_TEXTURE_2D, sprite(id).texture);
        gl_enable_cached(GL_TEXTURE_2D, true);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    render_state().current_sprite = id;
}

void draw_quad_fan(const Quad& quad) {
    const bool textured = render_state().current_sprite >= 0;
    glVertexPointer(2, GL_FLOAT, sizeof(QuadVertex), &quad.v[0].x);
    glEnableClientState(GL_VERTEX_ARRAY);
    if (textured) {
        glTexCoordPointer(2, GL_FLOAT, sizeof(QuadVertex), &quad.v[0].s);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    if (textured) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

namespace {

// Binds the sprite and sets its filters; false for an empty slot, which draws nothing. (Its
// texture name 0 is no picture: a stretched draw of it would fill the area with plain colour.)
bool begin_sprite_draw(int32_t id) {
    bind_sprite(id);
    apply_texture_filters();
    return !sprite(id).is_free();
}

// The two plain forms pass whole-pixel corners straight to the driver.
void draw_immediate_quad(const Quad& quad) {
    glBegin(GL_QUADS);
    for (const QuadVertex& v : quad.v) {
        glTexCoord2f(v.s, v.t);
        glVertex2i(GLint(v.x), GLint(v.y));
    }
    glEnd();
}

}  // namespace

void draw_sprite(int32_t id, int32_t x, int32_t y) {
    if (!begin_sprite_draw(id)) return;
    draw_immediate_quad(sprite_quad(sprite(id), x, y));
}

void draw_sprite_rotated(int32_t id, int32_t x, int32_t y, double angle) {
    draw_sprite_rotozoom(id, x, y, angle, 1.0);
}

void draw_sprite_rotozoom(int32_t id, int32_t x, int32_t y, double angle, double zoom) {
    if (!begin_sprite_draw(id)) return;
    const SpriteSlot& slot = sprite(id);
    int32_t cx = 0, cy = 0;
    sprite_rotozoom_centre(slot, x, y, &cx, &cy);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(float(cx), float(cy), 0.0f);
    glRotatef(float(angle), 0.0f, 0.0f, -1.0f);
    draw_quad_fan(sprite_rotozoom_local_quad(slot, zoom));
    glPopMatrix();
}

void draw_sprite_stretched(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!begin_sprite_draw(id)) return;
    draw_quad_fan(sprite_stretched_quad(sprite(id), x, y, width, height));
}

void draw_sprite_zoomed(int32_t id, int32_t x, int32_t y, double zoom_x, double zoom_y) {
    const ZoomedRect r = sprite_zoomed_rect(sprite(id), x, y, zoom_x, zoom_y);
    draw_sprite_stretched(id, r.x, r.y, r.width, r.height);
}

void draw_frame(int32_t id, int32_t frame, int32_t x, int32_t y) {
    if (!begin_sprite_draw(id)) return;
    Quad quad;
    if (frame_quad(sprite(id), frame, x, y, &quad)) draw_immediate_quad(quad);
}

void draw_frame_rotozoom(int32_t id, int32_t frame, int32_t x, int32_t y, double angle, double zoom) {
    if (!begin_sprite_draw(id)) return;
    Quad quad;
    if (frame_rotozoom_quad(sprite(id), frame, x, y, angle, zoom, &quad)) draw_quad_fan(quad);
}

void draw_frame_stretched(int32_t id, int32_t frame, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!begin_sprite_draw(id)) return;
    Quad quad;
    if (frame_stretched_quad(sprite(id), frame, x, y, width, height, &quad)) draw_quad_fan(quad);
}

}  // namespace qnb
