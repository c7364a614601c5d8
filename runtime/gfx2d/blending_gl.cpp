// Alpha mode, alpha test and smoothing on OpenGL; the alpha test is the 2D program's reference.
// Blending and the alpha test belong to no queued draw, so a change of either flushes the draws made under the old setting first; the
// alpha level and smoothing travel with each draw (its colour, its run's filter) and flush
// nothing. Enable switches go through the cache so that OpenGL sees only changes.
#include "runtime/gfx2d/blending.h"
#include "runtime/gfx2d/render_state.h"
#include "runtime/gl/draw_program.h"
#include "runtime/gl/draw_queue.h"
#include "runtime/gl/gl_api.h"
#include "runtime/gl/gl_state.h"

namespace qnb {

void set_alpha_mode(double level) {
    RenderState& rs = render_state();
    const AlphaMode mode = alpha_mode_for(level);
    const bool blending_changes = mode.blending != rs.blending || mode.additive != rs.additive ||
                                  gl_cached_state(GL_BLEND) != (mode.blending ? 1 : 0);
    if (blending_changes) flush();
    rs.blending = mode.blending;
    rs.additive = mode.additive;
    rs.alpha_level = mode.level;
    gl_enable_cached(GL_BLEND, mode.blending);
    if (mode.blending) glBlendFunc(GL_SRC_ALPHA, mode.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
}

void restore_alpha_test() {
    const float t = render_state().alpha_test_threshold;
    set_draw_alpha_level(alpha_test_level(alpha_test_enabled(t), t));
}

void set_alpha_test(double threshold) {
    // NaN would compare as "on" with an undefined reference; read it as off.
    const float t = threshold == threshold ? float(threshold) : 1.0f;
    RenderState& rs = render_state();
    if (alpha_test_level(alpha_test_enabled(t), t) != draw_alpha_level()) flush();
    rs.alpha_test_threshold = t;
    restore_alpha_test();
}

void set_smoothing(bool on) { render_state().smoothing = on; }

}  // namespace qnb
