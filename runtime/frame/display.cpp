// The main window and its OpenGL context on SDL.
#include "runtime/frame/display.h"

#include <SDL.h>

#include <cstring>

#include "runtime/audio/sound_effects.h"
#include "runtime/core/diagnostics.h"
#include "runtime/core/timer.h"
#include "runtime/frame/engine_globals.h"
#include "runtime/frame/engine_hooks.h"
#include "runtime/frame/frame_loop.h"
#include "runtime/frame/message_pump.h"
#include "runtime/frame/software_driver_warning.h"
#include "runtime/gfx2d/default_state.h"
#include "runtime/gfx2d/grab.h"
#include "runtime/gfx2d/offscreen_screen.h"
#include "runtime/gfx2d/render_state.h"
#include "runtime/gfx2d/texture_gl.h"
#include "runtime/gfx2d/viewport.h"
#include "runtime/gl/context_kind.h"
#include "runtime/gl/gl_api.h"
#include "runtime/gl/gl_state.h"
#include "runtime/input/sdl_input_devices.h"

namespace qnb {

namespace {

int g_desktop_width = 0;
int g_desktop_height = 0;
int g_desktop_bits = 0;
bool g_renderer_read = false;
std::string g_renderer;

// The 2D layer maps its viewport against the window's size.
void publish_window_size(const OpenGLVoredura& d) {
    render_state().window_width = d.width;
    render_state().window_height = d.height;
}

void set_context_attributes(int colour_bits, int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    int channel = colour_bits >= 24 ? 8 : colour_bits >= 15 ? 5 : 8;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

// The context kind the program asks for: the environment's, else the project settings'.
GlContextKind wanted_context_kind() {
    const int32_t setting = project_settings().gl_context;
    const GlContextKind from_settings = setting == 1 ? GlContextKind::kCore
                                        : setting == 2 ? GlContextKind::kEs2
                                                       : GlContextKind::kCompatibility;
    return context_kind_from_environment(from_settings);
}

// A new context for the window: the kind asked for, else the next kind that the driver gives
// (one log line says so). True with it current and started.
bool create_context(OpenGLVoredura& d) {
    const GlContextKind wanted = wanted_context_kind();
    GlContextKind kind = wanted;
    for (int tries = 0; tries < 3; ++tries, kind = next_context_kind(kind)) {
        set_context_kind_attributes(kind);
        d.gl_context = SDL_GL_CreateContext(d.window);
        if (d.gl_context != nullptr && SDL_GL_MakeCurrent(d.window, d.gl_context) == 0) {
            if (kind != wanted)
                write_log_format("no OpenGL context of kind %s: drawing on %s\n", context_kind_name(wanted),
                                 context_kind_name(kind));
            start_gl_context(kind);
            return true;
        }
        if (d.gl_context != nullptr) SDL_GL_DeleteContext(d.gl_context);
        d.gl_context = nullptr;
    }
    return false;
}

// One window with a current context (the existing context is reused when there is one);
// false with both released on failure.
bool create_window_and_context(OpenGLVoredura& d, int width, int height, int colour_bits,
                               int samples) {
    set_context_attributes(colour_bits, samples);
    // The window's pixel format may depend on the kind (an ES context on EGL): asked as for the
    // kind wanted, which is also the kind a kept context is.
    set_context_kind_attributes(d.gl_context != nullptr ? current_context_kind() : wanted_context_kind());
    d.window = SDL_CreateWindow("Quenbit", 0, 0, width > 0 ? width : 640,
                                height > 0 ? height : 480,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (d.window == nullptr) return false;
    if (d.gl_context != nullptr && SDL_GL_MakeCurrent(d.window, d.gl_context) == 0) return true;
    if (d.gl_context != nullptr) {
        // The old context does not fit the new window: textures cannot be kept.
        SDL_GL_DeleteContext(d.gl_context);
        d.gl_context = nullptr;
    }
    if (create_context(d)) return true;
    SDL_DestroyWindow(d.window);
    d.window = nullptr;
    return false;
}

void read_desktop_mode() {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        g_desktop_width = mode.w;
        g_desktop_height = mode.h;
        g_desktop_bits = int(SDL_BITSPERPIXEL(mode.format));
    }
}

// A display mode of exactly width x height (and depth bits when nonzero).
bool find_display_mode(SDL_Window* window, int width, int height, int bits, SDL_DisplayMode& out) {
    int index = SDL_GetWindowDisplayIndex(window);
    if (index < 0) index = 0;
    int count = SDL_GetNumDisplayModes(index);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(index, i, &mode) != 0) continue;
        if (mode.w != width || mode.h != height) continue;
        if (bits != 0 && int(SDL_BITSPERPIXEL(mode.format)) != bits) continue;
        out = mode;
        return true;
    }
    return false;
}

}  // namespace

void destroy_display() {
    OpenGLVoredura* d = display();
    if (d == nullptr) return;
    if (d->window != nullptr) close_display(*d);
    delete_display_object();
}

bool open_display(OpenGLVoredura& d, ProgramInstance instance, int width, int height,
                  int colour_bits, int frame_rate, int multisample_count, int /*fullscreen*/) {
    // A movie played in this window pumps its messages through the frame.
    connect_engine_hooks();
    // 1. Frame interval from the frame rate.
    d.frame_interval = frame_interval_for_rate(frame_rate);
    // 2. The window system, once per process.
    SDL_SetMainReady();  // main() is the program's own, not SDL's replacement entry
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // 3. Keep the program and the sample count.
    d.instance = instance;
    d.multisample_count = multisample_count;
    write_log("WIN32 init video\n");
    // 4. The desktop size.
    read_desktop_mode();
    // 5-9. Window and context (24 depth, 8 stencil bits); a multisampled format is asked with
    //      the sample count halved until one is found, and none at 0.
    if (colour_bits == 0) colour_bits = g_desktop_bits;
    // Opened again: the old window goes, the context stays for the new one.
    if (d.window != nullptr) close_display(d);
    int samples = multisample_count > 0 ? multisample_count : 0;
    for (;;) {
        if (create_window_and_context(d, width, height, colour_bits, samples)) break;
        if (samples == 0) return false;
        samples /= 2;
    }
    // The new window's pixel format may keep alpha bits the old one lacked, or the reverse.
    forget_window_alpha_bits();
    int window_width = 0;
    int window_height = 0;
    SDL_GetWindowSize(d.window, &window_width, &window_height);
    d.width = width != 0 ? width : window_width;
    d.height = height != 0 ? height : window_height;
    d.colour_bits = colour_bits;
    d.is_fullscreen = 0;
    publish_window_size(d);
    // 10. Software driver check: the renderer name is read once per process.
    if (!g_renderer_read) {
        const GLubyte* name = glGetString(GL_RENDERER);
        g_renderer = name ? reinterpret_cast<const char*>(name) : "";
        g_renderer_read = true;
    }
    warn_if_software_driver(g_renderer.c_str(), d.window);
    // 11. Clear, start the frame schedule, and present once.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    write_log("get accurate timer - 1st call\n");
    d.next_frame_due = read_timer_ms();
    write_log("flip - 1st call\n");
    swap_and_pace(d, nullptr);
    // 12. The entry points were fetched as the context started (create_window_and_context).
    write_log_format("OpenGL context: %s\n", context_kind_name(current_context_kind()));
    // 13. BGRA pixel data (nothing is uploaded as BGRA without it).
    d.bgra_supported = (gl_has_extension("GL_EXT_texture_format_BGRA8888") ||
                        gl_has_extension("GL_EXT_bgra")) ? 1 : 0;
    if (d.bgra_supported) {
        write_log("BGRA ext supported\n");
    } else {
        write_log("BGRA ext NOT supported\n");
    }
    // 14. Texture size limit.
    GLint max_texture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture);
    write_log_format("Texture size limit: %d\n", int(max_texture));
    // 15. Framebuffer objects.
    write_log("init fbo\n");
    load_framebuffer_entry_points();
    // 16. Hidden until set_windowed or set_fullscreen shows it.
    SDL_HideWindow(d.window);
    // 17. The 2D defaults.
    write_log("2D VP\n");
    reset_gl_state(d);
    write_log("OGRB init [OK]\n");
    return true;
}

int set_windowed(OpenGLVoredura& d) {
    if (d.window == nullptr) return 1;
    // 1. Leave fullscreen; monitors need a moment to settle on the desktop mode.
    if (d.is_fullscreen) {
        SDL_SetWindowFullscreen(d.window, 0);
        sleep_ms(500);
    }
    // 2. A plain window: caption and minimise, no resizing, no maximise.
    SDL_SetWindowBordered(d.window, SDL_TRUE);
    SDL_SetWindowResizable(d.window, SDL_FALSE);
    SDL_SetWindowSize(d.window, d.width, d.height);
    // 3-4. Centred in the work area of the window's display.
    int index = SDL_GetWindowDisplayIndex(d.window);
    SDL_Rect area{0, 0, d.width, d.height};
    if (index < 0 || SDL_GetDisplayUsableBounds(index, &area) != 0) {
        area = SDL_Rect{0, 0, g_desktop_width, g_desktop_height};
    }
    // The work area's origin is added, so the window lands on its own monitor.
    SDL_SetWindowPosition(d.window, area.x + (area.w - d.width) / 2,
                          area.y + (area.h - d.height) / 2);
    // 5. Show it on top; the window manager gives it the focus. Taking the focus by force
    //    would let programs sharing one virtual screen (tests in parallel) pause each other.
    SDL_ShowWindow(d.window);
    SDL_RaiseWindow(d.window);
    // 6. Whole-screen viewport.
    d.is_fullscreen = 0;
    reset_window_viewport(d);
    return 1;
}

bool set_fullscreen(OpenGLVoredura& d) {
    if (d.window == nullptr) return false;
    // 1. A display mode of the current size (with the depth when it differs from the
    //    desktop's), else of the size alone.
    SDL_DisplayMode mode{};
    bool found = false;
    if (d.colour_bits != 0 && d.colour_bits != g_desktop_bits) {
        found = find_display_mode(d.window, d.width, d.height, d.colour_bits, mode);
    }
    if (!found) found = find_display_mode(d.window, d.width, d.height, 0, mode);
    // 3. The window keeps its context, so sprites and fonts stay valid.
    if (found && (SDL_SetWindowDisplayMode(d.window, &mode) != 0 ||
                  SDL_SetWindowFullscreen(d.window, SDL_WINDOW_FULLSCREEN) != 0)) {
        found = false;
    }
    // 2. No such mode: windowed instead.
    if (!found) {
        write_log("No Fullscreen Mode available\n");
        set_windowed(d);
        return false;
    }
    // 4. On top with the focus (asked of the window manager), the viewport over the whole
    //    screen.
    SDL_ShowWindow(d.window);
    SDL_RaiseWindow(d.window);
    d.is_fullscreen = 1;
    reset_window_viewport(d);
    return true;
}

void set_display_mode(OpenGLVoredura& d, int width, int height, int colour_bits,
                      int fullscreen) {
    if (width != 0) d.width = width;
    if (height != 0) d.height = height;
    if (colour_bits != 0) d.colour_bits = colour_bits;
    if (fullscreen != 0) set_fullscreen(d);
    else set_windowed(d);
}

void set_screen(int width, int height, int fullscreen) {
    // 1. Remember the choice in the project settings.
    ProjectSettings& settings = project_settings();
    settings.screen_width = width;
    settings.screen_height = height;
    settings.fullscreen = fullscreen;
    OpenGLVoredura* d = display();
    if (d == nullptr) return;
    // 2. Switch.
    set_display_mode(*d, width, height, 0, fullscreen);
    // 3. Apply the mouse mode again to the window.
    set_pointer_mode(pointer_is_shown());
    // 4. Hand the window to input and sound.
    set_input_window(d->window);
    set_sound_window(d->window);
    // 5. Five frames, so the switch has settled before the program draws on.
    for (int i = 0; i < 5; ++i) present_frame();
}

void set_screen_size(OpenGLVoredura& d, int width, int height) {
    d.width = width;
    d.height = height;
    publish_window_size(d);
    reset_window_viewport(d);
}

int hide_display(OpenGLVoredura& d) {
    if (d.window != nullptr) {
        if (d.is_fullscreen) SDL_SetWindowFullscreen(d.window, 0);
        SDL_HideWindow(d.window);
    }
    d.is_fullscreen = 0;
    pump_messages(&d, nullptr);
    return 1;
}

void close_display(OpenGLVoredura& d) {
    // While the context is still current.
    free_all_sprites();
    if (d.window != nullptr) {
        if (d.is_fullscreen) SDL_SetWindowFullscreen(d.window, 0);
        SDL_GL_MakeCurrent(d.window, nullptr);
        SDL_DestroyWindow(d.window);
    }
    d.is_fullscreen = 0;
    d.window = nullptr;
    d.width = 0;
    d.height = 0;
}

bool has_extension_word(const char* list, const char* name) {
    if (list == nullptr || name == nullptr || name[0] == '\0') return false;
    size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
        bool starts = at == list || at[-1] == ' ';
        bool ends = at[length] == '\0' || at[length] == ' ';
        if (starts && ends) return true;
    }
    return false;
}

bool has_wgl_extension(const char* name) {
    if (SDL_GL_GetCurrentContext() == nullptr) return false;
    return gl_has_extension(name);
}

void get_desktop_size(double& width, double& height) {
    width = g_desktop_width;
    height = g_desktop_height;
}

void get_desktop_size(int& width, int& height) {
    width = g_desktop_width;
    height = g_desktop_height;
}

int is_fullscreen_mode() {
    OpenGLVoredura* d = display();
    return d != nullptr && d->is_fullscreen ? 1 : 0;
}

}  // namespace qnb
