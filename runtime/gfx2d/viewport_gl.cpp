// Viewport and orientation on OpenGL: the 2D program's projection carries the quarter turn, the
// viewport the mapped rectangle. Both change how queued draws land, so they flush first.
#include <SDL2/SDL.h>

#include "runtime/gfx2d/render_state.h"
#include "runtime/gfx2d/viewport.h"
#include "runtime/gfx2d/viewport_math.h"
#include "runtime/gl/display_object.h"
#include "runtime/gl/draw_program.h"
#include "runtime/gl/draw_queue.h"
#include "runtime/gl/gl_api.h"

namespace qnb {

// Uses the size the display stored in the render state when both sides are above 0; otherwise it
// asks SDL for the current GL window's drawable size, and gives 0 x 0 when no window is current.
void window_size(int32_t* width, int32_t* height) {
    const RenderState& rs = render_state();
    if (rs.window_width > 0 && rs.window_height > 0) {
        *width = rs.window_width;
        *height = rs.window_height;
        return;
    }
    int w = 0, h = 0;
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_GL_GetDrawableSize(window, &w, &h);
    *width = w;
    *height = h;
}

namespace {

void set_projection(int32_t orientation, int32_t w, int32_t h) {
    float m[16];
    projection_matrix(orientation, w, h, m);
    set_draw_projection(m);
}

}  // namespace

void set_viewport(int32_t x, int32_t y, int32_t w, int32_t h) {
    // Queued draws were made for the old viewport and projection.
    flush();
    RenderState& rs = render_state();
    // A screen_index of 0 or more sizes the viewport by screen_width and screen_height and draws
    // it unturned, with orientation 0.
    if (rs.screen_index >= 0) {
        if (w <= 0 || h <= 0) {
            x = y = 0;
            w = rs.screen_width;
            h = rs.screen_height;
        }
        // glViewport counts y from the bottom: on a 480-high target, a 100-high rectangle at y =
        // 20 starts at row 480 - 100 - 20 = 360.
        glViewport(x, rs.screen_height - h - y, w, h);
        set_projection(0, w, h);
    } else {
        int32_t ww = 0, wh = 0;
        window_size(&ww, &wh);
        if (w <= 0 || h <= 0) {
            const WindowRect whole = whole_screen(rs.orientation, ww, wh);
            x = y = 0;
            w = whole.width;
            h = whole.height;
        }
        // The turned rectangle becomes window pixels: orientation 1 in a 480 x 640 window takes
        // (10, 20, 100, 50) to (410, 10, 50, 100).
        const WindowRect r = map_viewport(rs.orientation, x, y, w, h, ww, wh);
        glViewport(r.x, wh - r.height - r.y, r.width, r.height);
        // The projection keeps the unturned w x h, so drawing coordinates stay in screen pixels of
        // the turned display.
        set_projection(rs.orientation, w, h);
    }
    // Records the rectangle as given, or the whole target when it was empty, not the window
    // rectangle.
    rs.viewport_x = x;
    rs.viewport_y = y;
    rs.viewport_width = w;
    rs.viewport_height = h;
}

void reset_window_viewport(OpenGLVoredura& d) {
    if (d.window == nullptr) return;
    // Stored before set_viewport so that window_size maps onto the display's size.
    render_state().window_width = d.width;
    render_state().window_height = d.height;
    set_viewport(0, 0, 0, 0);
}

void set_orientation(int32_t n) {
    // The old rectangle was in the old turn's coordinates, so the whole target is taken again.
    render_state().orientation = clamp_orientation(n);
    set_viewport(0, 0, 0, 0);
}

void get_viewport(int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
    const RenderState& rs = render_state();
    x = rs.viewport_x;
    y = rs.viewport_y;
    width = rs.viewport_width;
    height = rs.viewport_height;
}

void get_viewport(double& x, double& y, double& width, double& height) {
    int32_t ix, iy, iw, ih;
    get_viewport(ix, iy, iw, ih);
    x = ix;
    y = iy;
    width = iw;
    height = ih;
}

}  // namespace qnb
