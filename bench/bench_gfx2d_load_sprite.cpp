// load_sprite of an 800 x 600 JPEG (read, decode, edge scan, texture, upload) beside the
// system's `djpeg` decoding the same file, their ratio (median of 7 rounds, each the median of
// 31 runs taking turns; the slot holds the same picture already, as when a program loads its
// pictures into one slot in turn), the same into an empty slot, the share each stage takes, and what the picture's mipmapped copy costs
// the first time it is asked for, once loading no longer makes it.
//
//   scripts/with-display.sh build/bench/bench_gfx2d_load_sprite
#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/process_figures.h"
#include "runtime/files/name_resolution.h"
#include "runtime/gfx2d/image_decoder.h"
#include "runtime/gfx2d/image_encoder.h"
#include "runtime/gfx2d/sprite_commands.h"
#include "runtime/gfx2d/texture_build.h"
#include "runtime/gfx2d/texture_gl.h"
#include "runtime/gl/context_kind.h"
#include "runtime/os/memory_release.h"

namespace {

using namespace qnb;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A photograph-like picture: smooth gradients with fine noise, so the entropy coder has work.
PixelImage make_picture(int w, int h) {
    PixelImage image;
    image.resize(w, h);
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            int noise = int(seed >> 28) - 8;
            uint8_t* p = image.at(x, y);
            p[0] = uint8_t(std::clamp(int(128 + 100 * std::sin(x * 0.013)) + noise, 0, 255));
            p[1] = uint8_t(std::clamp(int(128 + 100 * std::cos(y * 0.017)) + noise, 0, 255));
            p[2] = uint8_t(std::clamp((x + y) * 255 / (w + h) + noise, 0, 255));
            p[3] = 255;
        }
    }
    return image;
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

template <class F>
double median_ms(int runs, F&& body) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        body();
        times.push_back(ms_since(start));
    }
    return median(times);
}

}  // namespace

int main() {
    // As in a program the engine started: freed buffers go back to the system, so each load
    // takes fresh pages, as djpeg's process does.
    os::release_large_blocks_when_freed();
    const int kRuns = 31;
    const int kRounds = 7;
    const std::string path = "/tmp/qnb_bench_load_sprite_" + std::to_string(getpid()) + ".jpg";
    PixelImage picture = make_picture(800, 600);
    if (!encode_image(RtString(path), picture)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "needs a display: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "no OpenGL context: %s\n", SDL_GetError());
        return 1;
    }
    // The runtime's OpenGL functions (the copy reads the texture back through a framebuffer).
    start_gl_context(GlContextKind::kCompatibility);
    std::printf("load average at the start: %s\n", qnb::bench::load_average_text().c_str());

    // The whole command; glFinish so the driver's upload work is counted. The command and
    // djpeg take turns, so that load on the machine falls on both alike.
    const std::string command = "djpeg -outfile /dev/null " + path;
    for (int i = 0; i < 3; ++i) {  // warm-up: the allocator and the driver settle on their sizes
        load_sprite(RtString(path), 1);
        glFinish();
    }
    std::vector<double> whole_rounds, djpeg_rounds, ratio_rounds;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<double> whole_runs, djpeg_runs;
        for (int i = 0; i < kRuns; ++i) {
            auto start = Clock::now();
            load_sprite(RtString(path), 1);
            glFinish();
            whole_runs.push_back(ms_since(start));
            start = Clock::now();
            if (std::system(command.c_str()) != 0) std::fprintf(stderr, "djpeg failed\n");
            djpeg_runs.push_back(ms_since(start));
        }
        whole_rounds.push_back(median(whole_runs));
        djpeg_rounds.push_back(median(djpeg_runs));
        ratio_rounds.push_back(whole_rounds.back() / djpeg_rounds.back());
    }

    // A first load: into an empty slot, so a texture is made (allocated, cleared) rather than
    // the old one's storage refilled.
    std::vector<double> fresh_runs, fresh_djpeg_runs;
    for (int i = 0; i < kRuns; ++i) {
        free_sprite(1);
        glFinish();
        auto start = Clock::now();
        load_sprite(RtString(path), 1);
        glFinish();
        fresh_runs.push_back(ms_since(start));
        start = Clock::now();
        if (std::system(command.c_str()) != 0) std::fprintf(stderr, "djpeg failed\n");
        fresh_djpeg_runs.push_back(ms_since(start));
    }
    const double fresh = median(fresh_runs), fresh_djpeg = median(fresh_djpeg_runs);

    // The same work stage by stage.
    std::vector<uint8_t> bytes;
    PixelImage image;
    TextureBuffer buffer;
    double t_read = 0, t_decode = 0, t_bleed = 0, t_layout = 0, t_upload = 0;
    for (int i = 0; i < kRuns; ++i) {
        auto s = Clock::now();
        read_whole_file(RtString(path), bytes);
        t_read += ms_since(s);
        s = Clock::now();
        decode_jpeg(bytes.data(), bytes.size(), image);
        t_decode += ms_since(s);
        s = Clock::now();
        bleed_edges(image);
        t_bleed += ms_since(s);
        s = Clock::now();
        build_texture_buffer(image, 0, 0, 0, 0, max_texture_size(), buffer);
        t_layout += ms_since(s);
        GLuint name = 0;
        glGenTextures(1, &name);
        s = Clock::now();
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, buffer.width, buffer.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     buffer.texels.data());
        glFinish();
        t_upload += ms_since(s);
        glDeleteTextures(1, &name);
    }

    // The mipmapped copy, made when first asked for: read back, squared, its chain made and
    // uploaded. Each run loads the picture afresh, so each asks for a copy that is not there.
    std::vector<double> first_need_runs;
    for (int i = 0; i < kRuns; ++i) {
        load_sprite(RtString(path), 1);
        glFinish();
        const auto s = Clock::now();
        const uint32_t mip = mipmapped_sprite_texture(1);
        glFinish();
        first_need_runs.push_back(ms_since(s));
        if (mip == 0) {
            std::fprintf(stderr, "no mipmapped copy: the figure below means nothing\n");
            break;
        }
    }
    const double first_need = median(first_need_runs);
    const double again = median_ms(kRuns, [] {
        (void)mipmapped_sprite_texture(1);
        glFinish();
    });

    // An empty process, for what starting one costs.
    const double process_start = median_ms(kRuns, [&] { (void)std::system("true"); });

    const double stages = t_read + t_decode + t_bleed + t_layout + t_upload;
    auto share = [&](const char* name, double total) {
        std::printf("  %-34s %8.2f ms  %5.1f %%\n", name, total / kRuns, 100.0 * total / stages);
    };
    std::printf("load_sprite of an 800 x 600 JPEG (%zu bytes); %d rounds, each the median of %d runs\n", bytes.size(),
                kRounds, kRuns);
    std::printf("  round ratios load_sprite / djpeg   ");
    for (double r : ratio_rounds) std::printf(" %.2f", r);
    std::printf("\n");
    std::printf("  load_sprite, whole command        %8.2f ms  (median of the rounds)\n", median(whole_rounds));
    std::printf("  djpeg, whole process              %8.2f ms  (an empty process: %.2f ms)\n", median(djpeg_rounds),
                process_start);
    std::printf("  ratio load_sprite / djpeg         %8.2fx (median of the rounds)\n", median(ratio_rounds));
    std::printf("  (those load over the same picture in the slot; into an empty slot, median of %d runs:)\n", kRuns);
    std::printf("  load_sprite into an empty slot    %8.2f ms  djpeg %.2f ms  ratio %.2fx\n", fresh, fresh_djpeg,
                fresh / fresh_djpeg);
    std::printf("stages (mean per run, share of their sum %.2f ms)\n", stages / kRuns);
    share("read file", t_read);
    share("JPEG decode", t_decode);
    share("edge-bleeding scan", t_bleed);
    share("texture layout (flip, pad)", t_layout);
    share("upload", t_upload);
    std::printf("the mipmapped copy, when first asked for (not part of loading)\n");
    std::printf("  first need: read back, square, chain, upload %8.2f ms  (median)\n", first_need);
    std::printf("  asked again                                  %8.3f ms\n", again);
    std::printf("load average at the end: %s\n", qnb::bench::load_average_text().c_str());

    free_sprite(1);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    std::remove(path.c_str());
    return 0;
}
