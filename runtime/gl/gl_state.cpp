// The enable-switch cache.
#include "runtime/gl/gl_state.h"

#include "runtime/gl/context_kind.h"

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

// The one cache the functions below share. It starts with every switch unknown, so the first
// gl_enable_cached of each tracked switch always reaches OpenGL.
GlSwitchCache g_cache;

}  // namespace

// A slot outside 0..kCachedGlSwitches-1 returns true, so the caller still issues the call instead
// of relying on a cache entry that does not exist.
bool GlSwitchCache::update(int slot, bool on) {
    if (slot < 0 || slot >= kCachedGlSwitches) return true;
    int32_t wanted = on ? 1 : 0;
    // kUnknown (-1) never equals 0 or 1, so an unknown switch always counts as changed and is then
    // recorded.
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

// On core and ES 2 a tracked switch passes only when it is named here, while an untracked one
// (slot -1) always passes and is left for OpenGL to judge. For example, GL_FOG on ES 2 is tracked
// but not listed, so it returns false and nothing is sent.
bool gl_switch_exists(GLenum cap) {
    switch (current_context_kind()) {
        case GlContextKind::kCompatibility: return true;
        case GlContextKind::kCore:
            return cap == GL_DEPTH_TEST || cap == GL_CULL_FACE || cap == GL_LINE_SMOOTH || cap == GL_STENCIL_TEST ||
                   cap == GL_DITHER || cap == GL_POLYGON_SMOOTH || cap == GL_POLYGON_OFFSET_POINT ||
                   cap == GL_BLEND || cap == GL_SCISSOR_TEST || cap == GL_POLYGON_OFFSET_FILL ||
                   cap == GL_MULTISAMPLE || gl_switch_slot(cap) < 0;
        case GlContextKind::kEs2:
            return cap == GL_DEPTH_TEST || cap == GL_CULL_FACE || cap == GL_STENCIL_TEST || cap == GL_DITHER ||
                   cap == GL_BLEND || cap == GL_SCISSOR_TEST || cap == GL_POLYGON_OFFSET_FILL ||
                   gl_switch_slot(cap) < 0;
    }
    return true;
}

// This is a linear scan of the 22 cached names, and the index it returns is the slot used by the
// cache.
int gl_switch_slot(GLenum cap) {
    for (int slot = 0; slot < kCachedGlSwitches; ++slot) {
        if (kCachedCaps[slot] == cap) return slot;
    }
    return -1;
}

void gl_enable_cached(GLenum cap, bool on) {
    // A switch the context lacks is dropped before the cache is touched, so its slot keeps
    // whatever it held.
    if (!gl_switch_exists(cap)) return;
    int slot = gl_switch_slot(cap);
    // Untracked caps (slot -1) skip the cache and always reach OpenGL. Tracked ones reach it only
    // when update reports a change.
    if (slot >= 0 && !g_cache.update(slot, on)) return;
    if (on) glEnable(cap);
    else glDisable(cap);
}

// An untracked cap gives slot -1, which state() turns into kUnknown.
int32_t gl_cached_state(GLenum cap) { return g_cache.state(gl_switch_slot(cap)); }

void gl_forget_cached_switches() { g_cache.forget_all(); }

}  // namespace qnb
