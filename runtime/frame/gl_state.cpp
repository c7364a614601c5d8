// The enable-switch cache and the 2D default OpenGL state.
#include "runtime/frame/gl_state.h"

#include "runtime/frame/display.h"
#include "runtime/frame/gl_entry_points.h"

namespace qnb {

namespace {

// The switches the drawing layers change often enough to be worth caching.
constexpr GLenum kCachedCaps[kCachedGlSwitches] = {
    GL_DEPTH_TEST,    GL_CULL_FACE,       GL_ALPHA_TEST,          GL_FOG,
    GL_LINE_SMOOTH,   GL_POINT_SMOOTH,    GL_STENCIL_TEST,        GL_NORMALIZE,
    GL_LIGHTING,      GL_COLOR_MATERIAL,  GL_DITHER,              GL_POLYGON_SMOOTH,
    GL_POLYGON_OFFSET_POINT, GL_AUTO_NORMAL, GL_BLEND,            GL_TEXTURE_2D,
    GL_SCISSOR_TEST,  GL_LIGHT0,          GL_POLYGON_OFFSET_FILL, GL_LINE_STIPPLE,
    GL_POLYGON_STIPPLE, GL_MULTISAMPLE,
};

GlSwitchCache g_cache;

}  // namespace

bool GlSwitchCache::update(int slot, bool on) {
    if (slot < 0 || slot >= kCachedGlSwitches) return true;
    int32_t wanted = on ? 1 : 0;
    if (states_[slot] == wanted) return false;
    states_[slot] = wanted;
    return true;
}

void GlSwitchCache::forget_all() {
    for (int32_t& state : states_) state = kUnknown;
}

int32_t GlSwitchCache::state(int slot) const {
    if (slot < 0 || slot >= kCachedGlSwitches) return kUnknown;
    return states_[slot];
}

int gl_switch_slot(GLenum cap) {
    for (int slot = 0; slot < kCachedGlSwitches; ++slot) {
        if (kCachedCaps[slot] == cap) return slot;
    }
    return -1;
}

void gl_enable_cached(GLenum cap, bool on) {
    int slot = gl_switch_slot(cap);
    if (slot >= 0 && !g_cache.update(slot, on)) return;
    if (on) glEnable(cap);
    else glDisable(cap);
}

int32_t gl_cached_state(GLenum cap) { return g_cache.state(gl_switch_slot(cap)); }

void gl_forget_cached_switches() { g_cache.forget_all(); }

void reset_gl_state(OpenGLVoredura& display) {
    // 1. The viewport covers the whole screen.
    reset_window_viewport(display);
    // 2. Whatever the switches were, OpenGL hears about each one below.
    g_cache.forget_all();
    // 3. No depth test or culling, counter-clockwise front faces, alpha test above 0.05.
    gl_enable_cached(GL_DEPTH_TEST, false);
    gl_enable_cached(GL_CULL_FACE, false);
    glFrontFace(GL_CCW);
    display.alpha_reference = 0.05f;
    gl_enable_cached(GL_ALPHA_TEST, true);
    glAlphaFunc(GL_GREATER, display.alpha_reference);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // 4. No fog, smoothing, stencil, normalising or lighting; flat shading; no colour
    //    material, dithering, polygon smoothing, point offset or automatic normals.
    gl_enable_cached(GL_FOG, false);
    gl_enable_cached(GL_LINE_SMOOTH, false);
    gl_enable_cached(GL_POINT_SMOOTH, false);
    gl_enable_cached(GL_STENCIL_TEST, false);
    gl_enable_cached(GL_NORMALIZE, false);
    gl_enable_cached(GL_LIGHTING, false);
    glShadeModel(GL_FLAT);
    gl_enable_cached(GL_COLOR_MATERIAL, false);
    gl_enable_cached(GL_DITHER, false);
    gl_enable_cached(GL_POLYGON_SMOOTH, false);
    gl_enable_cached(GL_POLYGON_OFFSET_POINT, false);
    gl_enable_cached(GL_AUTO_NORMAL, false);
    // The remaining cached switches start known and off too, so the cache never guesses.
    gl_enable_cached(GL_SCISSOR_TEST, false);
    gl_enable_cached(GL_LIGHT0, false);
    gl_enable_cached(GL_POLYGON_OFFSET_FILL, false);
    gl_enable_cached(GL_LINE_STIPPLE, false);
    gl_enable_cached(GL_POLYGON_STIPPLE, false);
    gl_enable_cached(GL_MULTISAMPLE, display.multisample_count > 0);
    // 5. Fastest perspective correction and polygon smoothing.
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_FASTEST);
    // 6. No sprite texture bound: texturing off on both texture units.
    if (GlEntryPoints& gl = gl_entry_points(); gl.ActiveTextureARB != nullptr) {
        gl.ActiveTextureARB(GL_TEXTURE1_ARB);
        glDisable(GL_TEXTURE_2D);
        gl.ActiveTextureARB(GL_TEXTURE0_ARB);
    }
    gl_enable_cached(GL_TEXTURE_2D, false);
    // 7. No blending; full alpha, white opaque colour.
    gl_enable_cached(GL_BLEND, false);
    display.current_alpha = 1.0f;
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

}  // namespace qnb
