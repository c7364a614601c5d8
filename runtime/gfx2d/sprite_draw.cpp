// Sprite and frame draws: each form's corners (sprite_quads.cpp) go into the draw queue as two
// triangles, split as OpenGL splits the primitive the form stands for. The two plain forms are
// quads at whole pixels with the texture repeating; the others clamp to the texture's edge, so
// stretched edges do not bleed in the opposite side.
#include "runtime/gfx2d/sprite_draw.h"

#include <algorithm>

#include "runtime/gfx2d/queued_draws.h"
#include "runtime/gfx2d/render_state.h"
#include "runtime/gfx2d/sprite_store.h"
#include "runtime/gl/draw_queue.h"
#include "runtime/gl/gl_state.h"

namespace qnb {

namespace {

// The slot to draw, or nullptr for an empty one, which draws nothing. (Its texture name 0 is no
// picture: a stretched draw of it would fill the area with plain colour.)
const SpriteSlot* slot_to_draw(int32_t id) {
    const SpriteSlot& slot = sprite(id);
    render_state().current_sprite = id;
    return slot.is_free() ? nullptr : &slot;
}

// Whether an opaque picture drawn now replaces every pixel under it: no blending, no depth or
// stencil test, and no texel alpha of 1 at this level dropped by the alpha test.
bool draws_replace_pixels() {
    const RenderState& rs = render_state();
    return !rs.blending && gl_cached_state(GL_DEPTH_TEST) == 0 && gl_cached_state(GL_STENCIL_TEST) == 0 &&
           (rs.alpha_level >= 1.0f || !alpha_test_enabled(rs.alpha_test_threshold));
}

// `plain`: a quad form (draw_sprite, draw_frame) with the texture repeating, else a fan that
// clamps. `own_size`: drawn at its own size at whole pixels, so every pixel samples a texel centre.
void queue_sprite_quad(const SpriteSlot& slot, const Quad& quad, bool plain, bool own_size) {
    RunState state =
        textured_run(slot.texture, plain ? TextureWrap::kRepeat : TextureWrap::kClampToEdge, smoothing_filter());
    state.texel_centres = own_size && state.filter == TextureFilter::kLinear;
    // An opaque picture at its own size hides whatever queued draws lie wholly under it (a
    // screen-filling picture over the last one, say): those need not be shaded at all.
    if (own_size && slot.opaque && draws_replace_pixels()) {
        const float x0 = std::min(quad.v[0].x, quad.v[2].x), x1 = std::max(quad.v[0].x, quad.v[2].x);
        const float y0 = std::min(quad.v[0].y, quad.v[2].y), y1 = std::max(quad.v[0].y, quad.v[2].y);
        draw_queue().hide_under(x0, y0, x1, y1);
    }
    queue_quad(state, quad, plain ? QuadSplit::kQuad : QuadSplit::kFan, level_colour());
}

}  // namespace

void draw_sprite(int32_t id, int32_t x, int32_t y) {
    if (const SpriteSlot* slot = slot_to_draw(id)) queue_sprite_quad(*slot, sprite_quad(*slot, x, y), true, true);
}

void draw_sprite_rotated(int32_t id, int32_t x, int32_t y, double angle) {
    draw_sprite_rotozoom(id, x, y, angle, 1.0);
}

void draw_sprite_rotozoom(int32_t id, int32_t x, int32_t y, double angle, double zoom) {
    if (const SpriteSlot* slot = slot_to_draw(id))
        queue_sprite_quad(*slot, sprite_rotozoom_quad(*slot, x, y, angle, zoom), false, false);
}

void draw_sprite_stretched(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (const SpriteSlot* slot = slot_to_draw(id)) {
        const bool own_size = width == slot->width && height == slot->height;
        queue_sprite_quad(*slot, sprite_stretched_quad(*slot, x, y, width, height), false, own_size);
    }
}

void draw_sprite_zoomed(int32_t id, int32_t x, int32_t y, double zoom_x, double zoom_y) {
    const ZoomedRect r = sprite_zoomed_rect(sprite(id), x, y, zoom_x, zoom_y);
    draw_sprite_stretched(id, r.x, r.y, r.width, r.height);
}

void draw_frame(int32_t id, int32_t frame, int32_t x, int32_t y) {
    Quad quad;
    if (const SpriteSlot* slot = slot_to_draw(id); slot && frame_quad(*slot, frame, x, y, &quad))
        queue_sprite_quad(*slot, quad, true, true);
}

void draw_frame_rotozoom(int32_t id, int32_t frame, int32_t x, int32_t y, double angle, double zoom) {
    Quad quad;
    if (const SpriteSlot* slot = slot_to_draw(id); slot && frame_rotozoom_quad(*slot, frame, x, y, angle, zoom, &quad))
        queue_sprite_quad(*slot, quad, false, false);
}

void draw_frame_stretched(int32_t id, int32_t frame, int32_t x, int32_t y, int32_t width, int32_t height) {
    Quad quad;
    if (const SpriteSlot* slot = slot_to_draw(id);
        slot && frame_stretched_quad(*slot, frame, x, y, width, height, &quad))
        queue_sprite_quad(*slot, quad, false, false);
}

}  // namespace qnb
