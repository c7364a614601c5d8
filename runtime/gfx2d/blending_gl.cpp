// Alpha mode, alpha test and smoothing on OpenGL. Enable switches go through the frame's
// cache so that OpenGL sees only changes.
#include <GL/gl.h>

#include "runtime/gfx2d/blending.h"
#include "runtime/gfx2d/render_state.h"
#include "runtime/gl/gl_state.h"

namespace qnb {

void set_alpha_mode(double level) {
    RenderState& rs = render_state();
    const AlphaMode mode = alpha_mode_for(level);
    rs.blending = mode.blending;
    rs.additive = mode.additive;
    rs.alpha_level = mode.level;
    gl_enable_cached(GL_BLEND, mode.blending);
    if (mode.blending) glBlendFunc(GL_SRC_ALPHA, mode.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    restore_draw_colour();
}

void restore_alpha_test() {
    const float t = render_state().alpha_test_threshold;
    const bool on = alpha_test_enabled(t);
    gl_enable_cached(GL_ALPHA_TEST, on);
    if (on) glAlphaFunc(GL_GREATER, t);
}

void set_alpha_test(double threshold) {
    // NaN would compare as "on" with an undefined reference; read it as off.
    render_state().alpha_test_threshold = threshold == threshold ? float(threshold) : 1.0f;
    restore_alpha_test();
}

void set_smoothing(bool on) { render_state().smoothing = on; }

void apply_texture_filters() {
    const GLint filter = render_state().smoothing ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
}

void restore_draw_colour() { glColor4f(1.0f, 1.0f, 1.0f, render_state().alpha_level); }

}  // namespace qnb
