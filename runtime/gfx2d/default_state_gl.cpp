// The 2D default OpenGL state.
#include "runtime/gfx2d/default_state.h"

#include "runtime/gfx2d/viewport.h"
#include "runtime/gl/display_object.h"
#include "runtime/gl/draw_program.h"
#include "runtime/gl/draw_queue.h"
#include "runtime/gl/gl_state.h"

namespace qnb {

void reset_gl_state(OpenGLVoredura& display) {
    // Whatever is queued was made under the state this replaces.
    flush();
    // 1. The viewport covers the whole screen.
    reset_window_viewport(display);
    // 2. Whatever the switches were, OpenGL hears about each one below (those the context kind
    //    has; the cache skips the rest).
    gl_forget_cached_switches();
    // 3. No depth test or culling, counter-clockwise front faces, the 2D program's alpha test
    //    above 0.05. The fixed-function alpha test would apply after the program on a
    //    compatibility context: it stays off.
    gl_enable_cached(GL_DEPTH_TEST, false);
    gl_enable_cached(GL_CULL_FACE, false);
    glFrontFace(GL_CCW);
    display.alpha_reference = 0.05f;
    gl_enable_cached(GL_ALPHA_TEST, false);
    set_draw_alpha_level(alpha_test_level(true, display.alpha_reference));
    // 4. No fog, smoothing, stencil, normalising or lighting; no colour material, dithering,
    //    polygon smoothing, point offset or automatic normals.
    gl_enable_cached(GL_FOG, false);
    gl_enable_cached(GL_LINE_SMOOTH, false);
    gl_enable_cached(GL_POINT_SMOOTH, false);
    gl_enable_cached(GL_STENCIL_TEST, false);
    gl_enable_cached(GL_NORMALIZE, false);
    gl_enable_cached(GL_LIGHTING, false);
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
    gl_enable_cached(GL_TEXTURE_2D, false);
    // 5. No blending; full alpha.
    gl_enable_cached(GL_BLEND, false);
    display.current_alpha = 1.0f;
}

}  // namespace qnb
