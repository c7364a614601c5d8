// Switching drawing between the window and offscreen screens.
#include <cstring>

#include "runtime/gfx2d/blending.h"
#include "runtime/gfx2d/grab.h"
#include "runtime/gfx2d/offscreen_screen.h"
#include "runtime/gfx2d/primitives.h"
#include "runtime/gfx2d/render_state.h"
#include "runtime/gfx2d/sprite_draw.h"
#include "runtime/gfx2d/sprite_store.h"
#include "runtime/gfx2d/text_pictures_gl.h"
#include "runtime/gfx2d/texture_gl.h"
#include "runtime/gfx2d/viewport.h"
#include "runtime/gfx2d/viewport_math.h"
#include "runtime/gl/draw_queue.h"
#include "runtime/gl/gl_api.h"

namespace qnb {

namespace {

int32_t g_current = -1;        // screen in use, -1 = the window
bool g_fallback = false;       // the screen in use draws through the back buffer
int32_t g_saved_orientation = 0;

// The fallback path's clear and restore copy pixels exactly, whatever alpha mode, alpha test
// and smoothing the program has set: plain copying while this lives, then the program's
// settings back through the commands, so the cached switches follow.
class PlainCopying {
public:
    PlainCopying() : saved_(render_state()) {
        set_alpha_mode(0);
        set_alpha_test(1.0);
        set_smoothing(false);
    }
    ~PlainCopying() {
        const double level = saved_.alpha_level;
        set_alpha_mode(!saved_.blending ? 0.0 : saved_.additive ? level : -level);
        set_alpha_test(saved_.alpha_test_threshold);
        set_smoothing(saved_.smoothing);
    }
    PlainCopying(const PlainCopying&) = delete;
    PlainCopying& operator=(const PlainCopying&) = delete;

private:
    const RenderState saved_;
};

}  // namespace

int32_t current_screen() { return g_current; }

void create_screen(int32_t n, int32_t id, int32_t width, int32_t height) {
    if (n < 0 || n >= kScreenCount || !SpriteStore::valid_id(id) || width < 1 || height < 1) return;
    if (n == g_current) end_screen();
    // Power-of-two sizes from 16, the same rule as every other sprite texture, so the recorded
    // size always matches the texture the colour target really is.
    const int32_t tw = texture_side_for(width);
    const int32_t th = texture_side_for(height);
    free_sprite(id);
    PixelImage blank;
    if (!blank.resize(tw, th)) return;
    std::memset(blank.pixels.data(), 0, blank.pixels.size());
    SpriteSlot& slot = sprite_store().slot(id);
    uint32_t texture = 0;
    if (!create_texture(blank, 0, 0, tw, th, texture, false, false)) return;
    slot.texture = texture;
    slot.tex_width = int16_t(tw);
    slot.tex_height = int16_t(th);
    slot.width = int16_t(width);
    slot.height = int16_t(height);
    slot.u_max = float(width) / float(tw);
    slot.v_max = float(height) / float(th);
    OffscreenScreen& screen = offscreen_screen(n);
    make_framebuffer(screen, tw, th, texture, true);
    screen.sprite = id;
}

void use_screen(int32_t n) {
    if (n < 0) {
        end_screen();
        return;
    }
    if (g_current >= 0) end_screen();
    if (n >= kScreenCount) return;
    OffscreenScreen& screen = offscreen_screen(n);
    // A screen that was never made (or whose sprite was freed) has nothing to draw into.
    if (screen.sprite < 0 || sprite(screen.sprite).texture == 0) return;
    const SpriteSlot& slot = sprite(screen.sprite);
    RenderState& rs = render_state();
    // What is queued belongs to the window.
    flush();
    g_current = n;
    if (framebuffers_available() && screen.framebuffer != 0 && bind_screen(screen)) {
        g_fallback = false;
        rs.screen_index = n;
        rs.screen_width = slot.width;
        rs.screen_height = slot.height;
        set_viewport(0, 0, slot.width, slot.height);
        glViewport(0, 0, slot.width, slot.height);
    } else {
        // Through the back buffer: keep what the window holds there in the scratch sprite, clear
        // the area to transparent, and put the screen's old content back to draw on.
        g_fallback = true;
        g_saved_orientation = rs.orientation;
        rs.orientation = 0;
        rs.screen_index = -1;
        set_viewport(0, 0, slot.width, slot.height);
        const int32_t key = rs.colour_key;
        rs.colour_key = kNoColourKey;
        grab_sprite(kScratchSprite, 0, 0, slot.width, slot.height);
        rs.colour_key = key;
        {
            PlainCopying plain;
            draw_rect(0, 0, slot.width, slot.height, key);
            draw_sprite(screen.sprite, 0, 0);
        }
        g_current = n;
    }
    sprite_store().drop_collision_mask(screen.sprite);
    forget_text_pictures(slot.texture);  // drawing into a font's sprite changes its glyphs
}

void end_screen() {
    if (g_current < 0) return;
    OffscreenScreen& screen = offscreen_screen(g_current);
    RenderState& rs = render_state();
    // What is queued belongs to the screen.
    flush();
    if (!g_fallback) {
        unbind_screen(screen);
    } else {
        const SpriteSlot& slot = sprite(screen.sprite);
        grab_sprite(screen.sprite, 0, 0, slot.width, slot.height);
        {
            PlainCopying plain;
            draw_rect(0, 0, sprite(screen.sprite).tex_width, sprite(screen.sprite).tex_height, 0);
            draw_sprite(kScratchSprite, 0, 0);
        }
        rs.orientation = g_saved_orientation;
    }
    g_current = -1;
    g_fallback = false;
    rs.screen_index = -1;
    rs.screen_width = 0;
    rs.screen_height = 0;
    set_viewport(0, 0, 0, 0);
}

void get_target_size(int32_t n, int32_t& width, int32_t& height) {
    if (n < 0) {
        int32_t ww = 0, wh = 0;
        window_size(&ww, &wh);
        const WindowRect whole = whole_screen(render_state().orientation, ww, wh);
        width = whole.width;
        height = whole.height;
        return;
    }
    const OffscreenScreen& screen = offscreen_screen(n);
    const SpriteSlot& slot = sprite(screen.sprite);
    width = screen.sprite >= 0 ? slot.width : 0;
    height = screen.sprite >= 0 ? slot.height : 0;
}

void get_target_size(int32_t n, double& width, double& height) {
    int32_t w = 0, h = 0;
    get_target_size(n, w, h);
    width = w;
    height = h;
}

}  // namespace qnb
