// 3000 alpha-blended 32 x 32 sprites a frame in the browser: this runtime (draw_sprite, on
// WebGL 1 through its ES 2 path) or SDL's renderer (SDL_RenderCopy on its GLES2 backend,
// batching on), at 800 x 600 with the same positions as the desktop drawing benchmark. One side
// a page (the page has one canvas): the argument "runtime" or "sdl" picks it; bench/web/run.mjs
// loads both in turn in the same headless Chromium and prints the ratio.
// Each frame is cleared, drawn and finished by reading one pixel back, so the browser's work is
// counted and not only the calls; the page is not given a turn between frames, so its own
// pacing never enters the figure. Prints "ms per frame: <median of 5 rounds>".
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "bench/sprite_scene.h"
#include "runtime/gl/gl_api.h"
#include "runtime/quenbit.h"

namespace {

using namespace qnb;
using namespace bench_scene;

constexpr int kSprites = 3000;
constexpr int kSprite = 1;
constexpr int kFrames = 30;
constexpr int kRounds = 5;

// Median over rounds of the mean frame time of `kFrames` frames; one warm-up frame first.
double median_frame_ms(const std::function<void()>& frame) {
    frame();
    std::vector<double> rounds;
    for (int r = 0; r < kRounds; ++r) {
        const double start = emscripten_get_now();
        for (int f = 0; f < kFrames; ++f) frame();
        rounds.push_back((emscripten_get_now() - start) / kFrames);
    }
    std::sort(rounds.begin(), rounds.end());
    return rounds[rounds.size() / 2];
}

int run_runtime() {
    SDL_Init(SDL_INIT_VIDEO);
    set_context_kind_attributes(GlContextKind::kEs2);
    SDL_Window* window = SDL_CreateWindow("runtime", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::printf("no WebGL context: %s\n", SDL_GetError());
        return 1;
    }
    start_gl_context(GlContextKind::kEs2);
    OpenGLVoredura display;
    display.window = window;
    display.width = kWidth;
    display.height = kHeight;
    reset_gl_state(display);
    render_state_after_gl_reset();
    upload_sprite(kSprite, sprite_picture(), false);
    uint8_t pixel[4];
    const double ms = median_frame_ms([&] {
        glClear(GL_COLOR_BUFFER_BIT);
        set_alpha_mode(-1);
        for (int i = 0; i < kSprites; ++i) draw_sprite(kSprite, position_x(i), position_y(i));
        flush();
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    });
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("ms per frame: %.3f\n", ms);
    return 0;
}

int run_sdl_renderer() {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");  // as the runtime's smoothing default
    SDL_Window* window = SDL_CreateWindow("SDL_Renderer", 0, 0, kWidth, kHeight, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (renderer == nullptr) {
        std::printf("no renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const PixelImage picture = sprite_picture();
    SDL_Texture* sprite = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 32, 32);
    SDL_UpdateTexture(sprite, nullptr, picture.pixels.data(), 32 * 4);
    SDL_SetTextureBlendMode(sprite, SDL_BLENDMODE_BLEND);
    uint32_t pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    const double ms = median_frame_ms([&] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < kSprites; ++i) {
            const SDL_Rect to{position_x(i), position_y(i), 32, 32};
            SDL_RenderCopy(renderer, sprite, nullptr, &to);
        }
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ABGR8888, &pixel, 4);
    });
    std::printf("renderer: SDL %s\n", info.name);
    std::printf("ms per frame: %.3f\n", ms);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "sdl") == 0) return run_sdl_renderer();
    if (argc >= 2 && std::strcmp(argv[1], "runtime") == 0) return run_runtime();
    std::printf("usage: page?arg=runtime or page?arg=sdl\n");
    return 2;
}
