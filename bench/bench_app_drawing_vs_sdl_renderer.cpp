// 2D drawing of this runtime against SDL's own renderer (SDL_Renderer on its OpenGL backend,
// batching on), in one run, on this machine's OpenGL, both at 800 x 600 with the same positions:
//   - N = 1000, 3000 and 10000 alpha-blended 32 x 32 sprites: draw_sprite / SDL_RenderCopy, and a
//     third column: the minimal program this driver allows for the work (one GLSL program that
//     only looks the texture up, one vertex buffer, one glDrawArrays for all quads)
//   - 3000 rotated and zoomed sprites: draw_sprite_rotozoom / SDL_RenderCopyEx
//   - 40 lines of 60 characters: print_text / one SDL_RenderCopy per glyph rectangle
// each in milliseconds per frame (clear, draw, present) with the ratios runtime / SDL and runtime
// / minimal; and the
// music disk's CPU time per second while it plays track 1 at 60 frames per second, beside a
// small SDL_Renderer program that shows the same picture, boxes and texts and plays the same
// track. The two CPU figures come from child processes, one each, so neither counts the other.
//
// The runtime draws on the OpenGL context kind QUENBIT_GL names (compat, core, es2), and so does
// the minimal program beside it:
//
//   QUENBIT_GL=core scripts/with-display.sh build/bench/bench_app_drawing_vs_sdl_renderer
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/screens.h"
#include "app/track_catalogue.h"
#include "bench/process_figures.h"
#include "bench/sprite_scene.h"
#include "runtime/gfx2d/builtin_font.h"  // draw_builtin_font: the same glyphs for SDL
#include "runtime/gl/gl_api.h"
#include "runtime/quenbit.h"

namespace {

using namespace qnb;
using namespace bench_scene;

constexpr int kSprite = 1;
constexpr int kTextLines = 40;
constexpr int kTextColumns = 60;
constexpr int kTrackFrames = 300;  // 5 seconds at 60 frames per second

double now_ms() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The turned load's angles and zooms.
double angle_of(int i) { return i % 360; }
double zoom_of(int i) { return 1.0 + (i % 3) * 0.25; }

// One line of the text load: 60 printable characters.
std::string text_line(int l) {
    std::string line;
    for (int i = 0; i < kTextColumns; ++i) line.push_back(char(33 + (i * 7 + l) % 90));
    return line;
}

SDL_Texture* texture_from(SDL_Renderer* renderer, const PixelImage& image) {
    // R, G, B, A bytes in memory are SDL's ABGR8888 on a little-endian machine.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (texture != nullptr) SDL_UpdateTexture(texture, nullptr, image.pixels.data(), image.width * 4);
    return texture;
}

void use_sdl_opengl_renderer() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
}

// --- the drawing loads ------------------------------------------------------------------

// One frame: clear, draw the load, show it.
struct Renderer {
    std::function<void()> begin;
    std::function<void()> end;
};

// The minimal program for the sprite loads: one shader pair that only looks the texture up, one
// vertex buffer filled each frame with every quad's two triangles, one glDrawArrays. Blending
// as the runtime's sprites (source alpha, one minus source alpha), on the runtime's context.
class MinimalProgram {
public:
    MinimalProgram(GlContextKind kind, const PixelImage& picture) : gl_(gl_entry_points()) {
        const bool core = kind == GlContextKind::kCore, es = kind == GlContextKind::kEs2;
        const std::string version = core ? "#version 330 core\n" : es ? "#version 100\n" : "#version 110\n";
        const std::string vertex = version + (core ? "in vec2 p; in vec2 t; out vec2 v;\n"
                                                   : "attribute vec2 p; attribute vec2 t; varying vec2 v;\n") +
                                   "void main() { v = t; gl_Position = vec4(p.x / 400.0 - 1.0, 1.0 - p.y / 300.0, 0.0, 1.0); }\n";
        const std::string fragment =
            version + (es ? "precision mediump float;\n" : "") +
            (core ? "in vec2 v; out vec4 c; uniform sampler2D s; void main() { c = texture(s, v); }\n"
                  : "varying vec2 v; uniform sampler2D s; void main() { gl_FragColor = texture2D(s, v); }\n");
        program_ = gl_.CreateProgram();
        for (const auto& [stage, text] : {std::pair{GLenum(GL_VERTEX_SHADER), vertex}, {GL_FRAGMENT_SHADER, fragment}}) {
            const GLuint shader = gl_.CreateShader(stage);
            const char* source = text.c_str();
            gl_.ShaderSource(shader, 1, &source, nullptr);
            gl_.CompileShader(shader);
            gl_.AttachShader(program_, shader);
            gl_.DeleteShader(shader);
        }
        gl_.BindAttribLocation(program_, 0, "p");
        gl_.BindAttribLocation(program_, 1, "t");
        gl_.LinkProgram(program_);
        gl_.GenBuffers(1, &buffer_);
        if (core) gl_.GenVertexArrays(1, &array_);
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     picture.pixels.data());
        set_filter(true);
    }

    void set_filter(bool linear) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    void draw_sprites(int n) {
        vertices_.clear();
        for (int i = 0; i < n; ++i) {
            const float x0 = float(position_x(i)), y0 = float(position_y(i)), x1 = x0 + 32, y1 = y0 + 32;
            const float quad[6][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x0, y1, 0, 1},
                                      {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
            for (const auto& v : quad) vertices_.insert(vertices_.end(), v, v + 4);
        }
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl_.UseProgram(program_);
        if (array_ != 0) gl_.BindVertexArray(array_);
        gl_.ActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture_);
        gl_.BindBuffer(GL_ARRAY_BUFFER, buffer_);
        gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(float)), vertices_.data(), GL_STREAM_DRAW);
        gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
        gl_.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
        gl_.EnableVertexAttribArray(0);
        gl_.EnableVertexAttribArray(1);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(n * 6));
        // The runtime's flush finds OpenGL as it leaves it.
        gl_.DisableVertexAttribArray(0);
        gl_.DisableVertexAttribArray(1);
        gl_.BindBuffer(GL_ARRAY_BUFFER, 0);
        gl_.UseProgram(0);
        gl_forget_cached_switches();
    }

private:
    const GlEntryPoints& gl_;
    GLuint program_ = 0, buffer_ = 0, array_ = 0, texture_ = 0;
    std::vector<float> vertices_;
};

// Best average of `frames` frames over 4 rounds, the renderers taking turns, so all see the same
// machine load. A side without a load is skipped (its figure stays 0).
struct Side {
    const Renderer* renderer;
    std::function<void()> load;
};

std::vector<double> time_sides(const std::vector<Side>& sides, int frames) {
    std::vector<double> best(sides.size(), 1e30);
    auto run = [frames](const Renderer& r, const std::function<void()>& load) {
        r.begin();  // warm-up frame
        load();
        r.end();
        const double t0 = now_ms();
        for (int f = 0; f < frames; ++f) {
            r.begin();
            load();
            r.end();
        }
        return (now_ms() - t0) / frames;
    };
    for (int round = 0; round < 4; ++round)
        for (size_t i = 0; i < sides.size(); ++i)
            if (sides[i].load) best[i] = std::min(best[i], run(*sides[i].renderer, sides[i].load));
    for (double& b : best)
        if (b == 1e30) b = 0;
    return best;
}

void time_both(const Renderer& ours, const std::function<void()>& our_load, const Renderer& sdl,
               const std::function<void()>& sdl_load, int frames, double* our_ms, double* sdl_ms) {
    const std::vector<double> t = time_sides({{&ours, our_load}, {&sdl, sdl_load}}, frames);
    *our_ms = t[0];
    *sdl_ms = t[1];
}

// One row; `minimal` 0 when the minimal program has no column for the load.
void print_row(const char* what, double ours, double sdl, double minimal = 0) {
    std::printf("  %-40s %9.3f %9.3f %7.2fx", what, ours, sdl, ours / sdl);
    if (minimal > 0) std::printf(" %9.3f %7.2fx", minimal, ours / minimal);
    std::printf("\n");
    std::fflush(stdout);
}

int run_drawing_loads() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no display: %s\n", SDL_GetError());
        return 1;
    }
    // This runtime: its own window and context, set up as the display does.
    const GlContextKind kind = context_kind_from_environment(GlContextKind::kCompatibility);
    set_context_kind_attributes(kind);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* our_window = SDL_CreateWindow("runtime", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = our_window ? SDL_GL_CreateContext(our_window) : nullptr;
    // SDL's renderer: a second window with the OpenGL backend and batching on.
    use_sdl_opengl_renderer();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");  // as the runtime's smoothing default
    SDL_Window* sdl_window = SDL_CreateWindow("SDL_Renderer", kWidth, 0, kWidth, kHeight, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = sdl_window ? SDL_CreateRenderer(sdl_window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (context == nullptr || renderer == nullptr) {
        std::fprintf(stderr, "no OpenGL context or renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);

    SDL_GL_MakeCurrent(our_window, context);
    SDL_GL_SetSwapInterval(0);
    std::printf("OpenGL renderer: %s; SDL renderer: %s (batching on)\n",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), info.name);
    start_gl_context(kind);
    OpenGLVoredura display;
    display.window = our_window;
    display.width = kWidth;
    display.height = kHeight;
    reset_gl_state(display);
    render_state_after_gl_reset();

    const PixelImage picture = sprite_picture();
    upload_sprite(kSprite, picture, false);
    build_builtin_font(0);
    set_font(0);
    SDL_Texture* sdl_sprite = texture_from(renderer, picture);
    SDL_SetTextureBlendMode(sdl_sprite, SDL_BLENDMODE_BLEND);
    PixelImage font_picture;
    draw_builtin_font(font_picture);
    SDL_Texture* sdl_font = texture_from(renderer, font_picture);
    SDL_SetTextureBlendMode(sdl_font, SDL_BLENDMODE_ADD);
    SDL_SetTextureScaleMode(sdl_font, SDL_ScaleModeNearest);  // fonts are nearest in the runtime

    const Renderer ours{[&] {
                            SDL_GL_MakeCurrent(our_window, context);
                            glClear(GL_COLOR_BUFFER_BIT);
                        },
                        [&] {
                            flush();
                            SDL_GL_SwapWindow(our_window);
                        }};
    const Renderer sdl{[&] {
                           SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
                           SDL_RenderClear(renderer);
                       },
                       [&] { SDL_RenderPresent(renderer); }};

    // SDL's renderer makes its own context current as it works: the minimal program is made in
    // the runtime's.
    SDL_GL_MakeCurrent(our_window, context);
    MinimalProgram minimal(kind, picture);
    const Renderer minimal_side = ours;  // same window, same clear and swap
    {
        // A column that measured nothing would be worse than none: sprite 0's centre must show.
        minimal_side.begin();
        minimal.draw_sprites(1);
        uint8_t centre[4] = {0, 0, 0, 0};
        glReadPixels(position_x(0) + 16, kHeight - 1 - (position_y(0) + 16), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
        minimal_side.end();
        if (centre[0] == 0 && centre[1] == 0 && centre[2] == 0)
            std::printf("the minimal program draws nothing here: its column is not a figure\n");
    }
    std::printf("\nOpenGL context: %s\n", context_kind_name(kind));
    std::printf("ms per frame (clear, draw, present), best of 4 rounds   runtime       SDL   ratio   minimal   ratio\n");
    std::printf("  (sprites filtered linearly on both sides, as the runtime's smoothing is by default)\n");
    double empty_ours = 0, empty_sdl = 0, a = 0, b = 0;
    time_both(ours, [] {}, sdl, [] {}, 30, &empty_ours, &empty_sdl);
    print_row("empty frame", empty_ours, empty_sdl);

    for (int n : {1000, 3000, 10000}) {
        auto our_load = [n] {
            set_alpha_mode(-1);
            for (int i = 0; i < n; ++i) draw_sprite(kSprite, position_x(i), position_y(i));
        };
        auto sdl_load = [n, renderer, sdl_sprite] {
            for (int i = 0; i < n; ++i) {
                const SDL_Rect to{position_x(i), position_y(i), 32, 32};
                SDL_RenderCopy(renderer, sdl_sprite, nullptr, &to);
            }
        };
        auto minimal_load = [n, &minimal] { minimal.draw_sprites(n); };
        std::vector<double> t = time_sides({{&ours, our_load}, {&sdl, sdl_load}, {&minimal_side, minimal_load}},
                                           n >= 10000 ? 6 : 15);
        const std::string what = std::to_string(n) + " sprites 32x32, blended";
        print_row(what.c_str(), t[0], t[1], t[2]);
        if (n != 3000) continue;
        // The same with nearest filtering on every side (smoothing off; SDL's own default).
        set_smoothing(false);
        SDL_SetTextureScaleMode(sdl_sprite, SDL_ScaleModeNearest);
        minimal.set_filter(false);
        t = time_sides({{&ours, our_load}, {&sdl, sdl_load}, {&minimal_side, minimal_load}}, 15);
        print_row("  the same, nearest filtering", t[0], t[1], t[2]);
        set_smoothing(true);
        SDL_SetTextureScaleMode(sdl_sprite, SDL_ScaleModeLinear);
        minimal.set_filter(true);
    }

    constexpr int kTurned = 3000;
    auto our_turned = [] {
        set_alpha_mode(-1);
        for (int i = 0; i < kTurned; ++i)
            draw_sprite_rotozoom(kSprite, position_x(i), position_y(i), angle_of(i), zoom_of(i));
    };
    auto sdl_turned = [renderer, sdl_sprite] {
        for (int i = 0; i < kTurned; ++i) {
            // The runtime turns about (x + 16, y + 16), counter-clockwise for positive angles.
            const double size = 32 * zoom_of(i);
            const SDL_FRect to{float(position_x(i) + 16 - size / 2), float(position_y(i) + 16 - size / 2),
                               float(size), float(size)};
            SDL_RenderCopyExF(renderer, sdl_sprite, nullptr, &to, -angle_of(i), nullptr, SDL_FLIP_NONE);
        }
    };
    time_both(ours, our_turned, sdl, sdl_turned, 15, &a, &b);
    print_row("3000 sprites rotated and zoomed, blended", a, b);

    std::vector<RtString> lines;
    std::vector<std::string> raw_lines;
    for (int l = 0; l < kTextLines; ++l) {
        raw_lines.push_back(text_line(l));
        lines.emplace_back(raw_lines.back());
    }
    auto our_text = [&lines] {
        set_alpha_mode(1.0);
        for (int l = 0; l < kTextLines; ++l) print_text(lines[size_t(l)], 4, 4 + l * 14, false);
    };
    auto sdl_text = [&raw_lines, renderer, sdl_font] {
        for (int l = 0; l < kTextLines; ++l) {
            int x = 4;
            for (char ch : raw_lines[size_t(l)]) {
                const int g = uint8_t(ch) % 128;
                const SDL_Rect from{(g % 16) * 8, (g / 16) * 8, 8, 8};
                const SDL_Rect to{x, 4 + l * 14, 8, 8};
                SDL_RenderCopy(renderer, sdl_font, &from, &to);
                x += 8;
            }
        }
    };
    time_both(ours, our_text, sdl, sdl_text, 30, &a, &b);
    print_row("text 40 lines x 60 characters", a, b);
    std::printf("  %-40s %9.3f %9.3f\n", "  text alone (frame minus empty frame)", a - empty_ours, b - empty_sdl);
    std::fflush(stdout);

    free_sprite(kSprite);
    free_sprite(font_sprite_id(0));
    SDL_DestroyTexture(sdl_sprite);
    SDL_DestroyTexture(sdl_font);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(sdl_window);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(our_window);
    return 0;
}

// --- the disk and its SDL_Renderer counterpart, each in a child process -----------------------

// The album folder beside the music disk: <build>/app/Media, this program being in <build>/bench.
std::string media_folder() {
    std::string path = program_file_path().str();
    path = path.substr(0, path.find_last_of('/'));
    return path.substr(0, path.find_last_of('/')) + "/app/Media";
}

// What a CPU figure is made of: the whole process, and the software rasteriser's threads.
struct CpuFigures {
    double process_ms = 0;
    double raster_ms = 0;
    static CpuFigures now() { return {qnb::bench::process_cpu_ms(), qnb::bench::threads_cpu_ms("llvmpipe")}; }
};

void print_cpu_figures(const char* who, const CpuFigures& start, double wall_ms, int frames) {
    const CpuFigures end = CpuFigures::now();
    const double per_second = 1000.0 / wall_ms;
    std::printf("%s cpu_ms_per_second=%.1f raster_ms_per_second=%.1f frames_per_second=%.2f\n", who,
                (end.process_ms - start.process_ms) * per_second, (end.raster_ms - start.raster_ms) * per_second,
                frames * per_second);
    std::fflush(stdout);
}

int disk_track_screen() {
    using namespace qnb::disk;
    if (set_current_directory(RtString(media_folder())) != 1) {
        std::printf("no media folder: build the musicdisk target first\n");
        return 1;
    }
    load_font("smalfont2.bmp", 1);
    set_font(1);
    songs.dim(13, 0, 0, 0);
    fill_catalogue(songs);
    resx = kWidth;
    resy = kHeight;
    set_screen(kWidth, kHeight, 0);
    play_music(songs.at(0).music_file, 0);
    for (int n = 0; n < 30; ++n) show_track(songs, 0, resx, resy);  // warm-up
    const double wall0 = read_timer_ms();
    const CpuFigures cpu0 = CpuFigures::now();
    for (int n = 0; n < kTrackFrames; ++n) show_track(songs, 0, resx, resy);
    print_cpu_figures("disk", cpu0, read_timer_ms() - wall0, kTrackFrames);
    return 0;
}

int run_disk(int argc, char** argv) {
    ProgramDescription program;
    program.settings.screen_width = kWidth;
    program.settings.screen_height = kHeight;
    program.settings.frame_rate = 60;
    program.title = "musicdisk track screen";
    program.main_routine = disk_track_screen;
    return run_program(argc, argv, program);
}

// The track screen as a small SDL_Renderer program: picture, two veiled boxes, three texts in
// the disk's font, track 1 playing, 60 frames per second by sleeping until each frame is due.
int run_sdl_track_screen() {
    using namespace qnb::disk;
    const std::string folder = media_folder() + "/";
    RtArray<TrackRecord> tracks;
    tracks.dim(13, 0, 0, 0);
    fill_catalogue(tracks);
    PixelImage picture, font;
    if (!decode_image(RtString(folder + "01.jpg"), picture, kNoColourKey) ||
        !decode_image(RtString(folder + "smalfont2.bmp"), font, kDefaultColourKey)) {
        std::printf("no media folder: build the musicdisk target first\n");
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) return 1;
    use_sdl_opengl_renderer();
    SDL_Window* window = SDL_CreateWindow("SDL track screen", 0, 0, kWidth, kHeight, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (renderer == nullptr) return 1;
    Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024);
    Mix_Music* music = Mix_LoadMUS((folder + "01.mp3").c_str());
    if (music != nullptr) Mix_PlayMusic(music, 0);

    SDL_Texture* picture_texture = texture_from(renderer, picture);
    SDL_Texture* font_texture = texture_from(renderer, font);
    SDL_SetTextureBlendMode(font_texture, SDL_BLENDMODE_ADD);
    SDL_SetTextureScaleMode(font_texture, SDL_ScaleModeNearest);
    const int cell_w = font.width / 16, cell_h = font.width < font.height ? font.height / 16 : font.height / 8;
    auto print = [&](const std::string& text, int x, int y) {
        for (char ch : text) {
            const int g = uint8_t(ch) % (font.width < font.height ? 256 : 128);
            if (g == 0) break;
            const SDL_Rect from{(g % 16) * cell_w, (g / 16) * cell_h, cell_w, cell_h};
            const SDL_Rect to{x, y, cell_w, cell_h};
            SDL_RenderCopy(renderer, font_texture, &from, &to);
            x += cell_w;
        }
    };
    const std::string artist = "Artist: " + tracks.at(0).artist.str();
    const std::string title = "Title: " + tracks.at(0).title.str();
    auto frame = [&] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, picture_texture, nullptr, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, 10, 10, 10, 102);  // the disk's boxes at alpha 0.4
        const SDL_Rect boxes[2] = {{30, 5, 600, 60}, {700, 30, 60, 30}};
        SDL_RenderFillRects(renderer, boxes, 2);
        print(artist, 36, 6);
        print(title, 36, 30);
        print("#1", 704, 32);
        SDL_RenderPresent(renderer);
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
    };
    const double interval = 1000.0 / 60.0;
    double due = now_ms();
    auto paced_frames = [&](int count) {
        for (int n = 0; n < count; ++n) {
            frame();
            due += interval;
            const double wait = due - now_ms();
            if (wait > 0) SDL_Delay(Uint32(wait));
            else due = now_ms();
        }
    };
    paced_frames(30);  // warm-up
    const double wall0 = now_ms();
    const CpuFigures cpu0 = CpuFigures::now();
    paced_frames(kTrackFrames);
    print_cpu_figures("sdl", cpu0, now_ms() - wall0, kTrackFrames);
    if (music != nullptr) Mix_FreeMusic(music);
    Mix_CloseAudio();
    SDL_Quit();
    return 0;
}

// The figures a child prints on its line ("<who> key=value ...").
struct ChildFigures {
    double cpu = -1, raster = -1, fps = 0;
};

// Runs this program again with one argument and reads the figures it prints.
ChildFigures child_figures(const char* argument, const char* who) {
    const std::string command = "'" + program_file_path().str() + "' " + argument + " 2>/dev/null";
    ChildFigures f;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return f;
    auto value = [](const char* line, const char* key, double* out) {
        if (const char* at = std::strstr(line, key)) *out = std::atof(at + std::strlen(key));
    };
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        if (std::strncmp(line, who, std::strlen(who)) != 0) continue;
        value(line, "cpu_ms_per_second=", &f.cpu);
        value(line, "raster_ms_per_second=", &f.raster);
        value(line, "frames_per_second=", &f.fps);
    }
    pclose(pipe);
    return f;
}

void run_cpu_comparison() {
    std::printf("\nCPU time per second while track 1 plays at 60 frames per second, 800 x 600\n");
    std::printf("  %-40s %9s %9s %9s %7s\n", "", "process", "raster", "the rest", "fps");
    std::fflush(stdout);
    const ChildFigures sdl = child_figures("--sdl-track-screen", "sdl");
    const ChildFigures disk = child_figures("--disk", "disk");
    auto row = [](const char* what, const ChildFigures& f) {
        std::printf("  %-40s %9.1f %9.1f %9.1f %7.1f\n", what, f.cpu, f.raster, f.cpu - f.raster, f.fps);
    };
    row("the music disk, track screen (ms)", disk);
    row("SDL_Renderer program, same screen (ms)", sdl);
    if (disk.cpu > 0 && sdl.cpu > 0) {
        std::printf("  %-40s %9.2fx %8.2fx %8.2fx\n", "ratio disk / SDL_Renderer", disk.cpu / sdl.cpu,
                    disk.raster / sdl.raster, (disk.cpu - disk.raster) / (sdl.cpu - sdl.raster));
    }
    std::printf("  (raster: the OpenGL driver's rasteriser threads; the rest: the program's thread, with the\n"
                "   frame pacing's wait, and the audio threads)\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--disk") == 0) return run_disk(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--sdl-track-screen") == 0) return run_sdl_track_screen();
    if (const int status = run_drawing_loads(); status != 0) return status;
    SDL_Quit();
    run_cpu_comparison();
    return 0;
}
