// How much 2D drawing fits in one 60 fps frame at 800 x 600 on this machine's OpenGL:
// 32 x 32 draw_sprite, draw_sprite_rotozoom, and print_text of 40 lines of 60 characters.
// Each figure is measured as the time of a large batch, flushed from the draw queue and ended
// with glFinish, so the driver's work is counted, not just the command submission. Needs a display (scripts/with-display.sh).
#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "runtime/gfx2d/blending.h"
#include "runtime/gfx2d/fonts.h"
#include "runtime/gfx2d/render_state.h"
#include "runtime/gfx2d/sprite_draw.h"
#include "runtime/gfx2d/texture_gl.h"
#include "runtime/gfx2d/viewport.h"
#include "runtime/gl/draw_queue.h"
#include "runtime/gl/gl_entry_points.h"
#include "runtime/gl/gl_state.h"

using namespace qnb;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr double kFrameMs = 1000.0 / 60.0;

// Milliseconds for `body`, after one warm-up run, with the driver's queue drained.
double time_ms(const std::function<void()>& body) {
    body();
    flush();
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    body();
    flush();
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Draw calls of one kind that fit in a frame, from a batch of `batch` calls.
void report_per_frame(const char* what, int batch, const std::function<void(int)>& draw) {
    double best = 1e30;
    for (int round = 0; round < 3; ++round) {
        glClear(GL_COLOR_BUFFER_BIT);
        const double ms = time_ms([&] {
            for (int i = 0; i < batch; ++i) draw(i);
        });
        if (ms < best) best = ms;
    }
    std::printf("%-34s %8.3f us/call  %9.0f per 60 fps frame\n", what, best * 1000.0 / batch,
                batch * kFrameMs / best);
}

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no display: %s\n", SDL_GetError());
        return 1;
    }
    const GlContextKind kind = context_kind_from_environment(GlContextKind::kCompatibility);
    set_context_kind_attributes(kind);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "no OpenGL context: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    start_gl_context(kind);
    render_state().window_width = kWidth;
    render_state().window_height = kHeight;
    gl_forget_cached_switches();
    set_viewport(0, 0, 0, 0);
    set_alpha_test(0.05);

    // A 32 x 32 picture with a soft round edge, as sprites in games have.
    PixelImage picture;
    picture.resize(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = picture.at(x, y);
            const int dx = x - 16, dy = y - 16;
            p[0] = uint8_t(x * 8);
            p[1] = uint8_t(y * 8);
            p[2] = 128;
            p[3] = dx * dx + dy * dy < 256 ? 255 : 0;
        }
    upload_sprite(1, picture, false);

    // Positions spread over the screen by a fixed sequence.
    auto px = [](int i) { return (i * 37) % (kWidth - 32); };
    auto py = [](int i) { return (i * 53) % (kHeight - 32); };
    for (double mode : {0.0, -1.0}) {
        set_alpha_mode(mode);
        const char* blend = mode == 0 ? "blending off" : "normal blending";
        std::printf("-- %s\n", blend);
        report_per_frame("draw_sprite 32x32", 20000, [&](int i) { draw_sprite(1, px(i), py(i)); });
        report_per_frame("draw_sprite_rotozoom 32x32", 20000,
                         [&](int i) { draw_sprite_rotozoom(1, px(i), py(i), i % 360, 1.0 + (i % 3) * 0.25); });
    }

    // Text: 40 lines of 60 characters in the built-in font, additive as the player prints.
    build_builtin_font(0);
    set_font(0);
    set_alpha_mode(1.0);
    std::string line;
    for (int i = 0; i < 60; ++i) line.push_back(char(33 + (i * 7) % 90));
    const RtString text(line);
    for (bool proportional : {false, true}) {
        double best = 1e30;
        for (int round = 0; round < 5; ++round) {
            glClear(GL_COLOR_BUFFER_BIT);
            const double ms = time_ms([&] {
                for (int l = 0; l < 40; ++l) print_text(text, 4, 4 + l * 14, proportional);
            });
            if (ms < best) best = ms;
        }
        const char* what = proportional ? "print_text 40 x 60 (proportional)" : "print_text 40 x 60 (fixed)";
        std::printf("%-34s %8.3f ms/frame  %8.1f %% of a 60 fps frame\n", what, best, best * 100.0 / kFrameMs);
    }

    free_sprite(1);
    free_sprite(font_sprite_id(0));
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
