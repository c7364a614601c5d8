// A cache of 22 OpenGL enable switches, so that OpenGL sees a glEnable/glDisable only when a
// switch really changes.
#pragma once

#include "runtime/gl/gl_api.h"

#include <cstdint>

namespace qnb {

// Number of enable switches the cache tracks (see gl_switch_slot for the list).
inline constexpr int kCachedGlSwitches = 22;

// Pure bookkeeping of the cached switches: each is 0 (off), 1 (on) or unknown.
class GlSwitchCache {
public:
    static constexpr int32_t kUnknown = -1;

    // Records the wanted state; true when OpenGL must be told (state differs or is unknown).
    bool update(int slot, bool on);
    // Marks every switch unknown, so the next update of each reaches OpenGL.
    void forget_all();
    int32_t state(int slot) const;

private:
    int32_t states_[kCachedGlSwitches] = {kUnknown, kUnknown, kUnknown, kUnknown, kUnknown,
                                          kUnknown, kUnknown, kUnknown, kUnknown, kUnknown,
                                          kUnknown, kUnknown, kUnknown, kUnknown, kUnknown,
                                          kUnknown, kUnknown, kUnknown, kUnknown, kUnknown,
                                          kUnknown, kUnknown};
};

// Slot of an OpenGL capability in the cache, -1 for one the cache does not track.
// GL_TEXTURE_2D is tracked for texture unit 0 only: switch unit 1 with plain glEnable.
int gl_switch_slot(GLenum cap);

// Whether the current context kind has this switch: core contexts dropped the fixed-function
// ones (alpha test, fog, lighting, texture enables...), ES 2 has only the per-fragment few.
bool gl_switch_exists(GLenum cap);

// glEnable(cap) / glDisable(cap), skipped when the cache knows the switch is already so, and
// for a switch the context does not have (the cache records nothing then).
// Untracked capabilities go straight to OpenGL.
void gl_enable_cached(GLenum cap, bool on);
// The cached state of cap: 0, 1, or GlSwitchCache::kUnknown (also for untracked caps).
int32_t gl_cached_state(GLenum cap);
// Forget every cached switch (after code that changed OpenGL state behind the cache).
void gl_forget_cached_switches();

}  // namespace qnb
