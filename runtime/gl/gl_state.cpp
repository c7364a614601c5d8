// The enable-switch cache.
#include "runtime/gl/gl_state.h"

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

}  // namespace qnb
